// SPDX-License-Identifier: MIT
//
// The web page's test: a browser opens the page and a person's keys are
// typed into its terminal; the rows of the terminal's screen are read
// back, each with the blanks that the program wrote, and must be the
// dialogue to the byte.  The output must be on the screen before each
// read (the prompt before anything is typed), the pause must wait for
// Enter, the page must end with the exit status and keep the result on
// the screen, also through the Enter that the pause asked for where the
// program ended before it, and start the program again at the next key;
// nothing may be fetched from elsewhere, nor be missing where served.
// Keys typed before the program has asked, while it is compiled, must
// come after its question.
// In the light scheme, the dark one and forced colours, axe-core must
// find nothing and the cursor must be seen.
// Opened from a file, the test also serves the page itself: with its
// script late, the keys typed while it loads must be read; once its
// service worker serves it, it must run with the server gone, at its
// folder's own address and with a query too; and a next version must
// reach a user who comes back, from a server that sends no Cache-Control.
//   node page-test.mjs --browser=chromium|firefox --executable=PATH --url=URL [--screenshot=FILE]
import { createServer } from "node:http";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { dirname, extname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, options, screen } from "./browser.mjs";

// --dialogues=one runs the first dialogue alone, where the page's program
// is bytes that the whole test ran already.
const { browser: name, executable, url, screenshot, dialogues = "all" } = options(["browser", "executable", "url"], ["screenshot", "dialogues"]);
if (!["all", "one"].includes(dialogues))
	throw new Error(`--dialogues= is all or one, not ${dialogues}`);

const prompt = " geef de waarde van een reeel getal \n ";
const pause = "type enter to continue";
const ended = "Het programma is geëindigd met afsluitstatus\u00a00.";
// The keys typed, the screen they give, and whether the program then
// waits for Enter at the pause.  Backspace takes back the character
// before it; Ctrl-D at the start of a line ends the input; text: is
// text that comes without a key.
const cases = [
	{ keys: ["-3.2x", "Backspace", "5", "Enter"], waits: true, screen: [
		" -3.25",
		" de ingetikte waarde van x is : -3.250000 ",
		" De absolute waarde is : 3.250000 ",
		pause] },
	// No number: the pause reads "a" and "b" and does not wait.
	{ keys: ["abc", "Enter"], waits: false, screen: [
		" abc",
		" de ingetikte waarde van x is : nan ",
		" De absolute waarde is : nan ",
		pause] },
	// The decimal comma ends the number; the pause reads "," and "5".
	{ keys: ["2,5", "Enter"], waits: false, screen: [
		" 2,5",
		" de ingetikte waarde van x is : 2.000000 ",
		" De absolute waarde is : 2.000000 ",
		pause] },
	// The end of the input, on the line of the prompt.
	{ keys: ["Control+D"], waits: false, screen: [
		"  de ingetikte waarde van x is : nan ",
		" De absolute waarde is : nan ",
		pause] },
	// Keys that the line cannot take move nothing and type nothing.
	{ keys: ["12", "ArrowLeft", "Home", "End", "Delete", "F1", "ArrowUp", "3", "Enter"], waits: true, screen: [
		" 123",
		" de ingetikte waarde van x is : 123.000000 ",
		" De absolute waarde is : 123.000000 ",
		pause] },
	// Backspace takes back what the screen shows: over the end of a
	// row, where the line wrapped (a terminal of 72 columns), and over a
	// wide character.
	{ keys: ["0".repeat(80), ...Array(10).fill("Backspace"), "2", "text:界", "Backspace", ".5", "Enter"], waits: true,
		screen: [
			` ${"0".repeat(70)}2`,
			".5",
			" de ingetikte waarde van x is : 2.500000 ",
			" De absolute waarde is : 2.500000 ",
			pause] },
	// Over an emoji, which the terminal draws in one cell: Backspace
	// takes back that cell, not the digit before it.
	{ keys: ["12", "text:😀", "Backspace", "3", "Enter"], waits: true, screen: [
		" 123",
		" de ingetikte waarde van x is : 123.000000 ",
		" De absolute waarde is : 123.000000 ",
		pause] },
	// Text that comes without a key (an input method, dictation, a
	// character picker) is taken as typed.
	{ keys: ["text:-", "text:2", "text:.", "text:5", "Enter"], waits: true, screen: [
		" -2.5",
		" de ingetikte waarde van x is : -2.500000 ",
		" De absolute waarde is : 2.500000 ",
		pause] },
	// Ctrl-D after text hands the text on without a line end, as a
	// console does; a second one ends the input.
	{ keys: ["7", "Control+D", "Control+D"], waits: false, screen: [
		" 7 de ingetikte waarde van x is : 7.000000 ",
		" De absolute waarde is : 7.000000 ",
		pause] },
];

// Limits for a slow machine: a fault shows as what was not there in time.
const patience = 60_000;

let failures = 0;
function check(what, actual, expected) {
	if (actual === expected)
		return;
	failures += 1;
	console.log(`FAILED: ${what}\n  expected: ${JSON.stringify(expected)}\n  actual:   ${JSON.stringify(actual)}`);
}

const statusText = (page) => page.$eval("#status", (element) => element.textContent);

// Waits until <test> of the page holds, or fails saying <what>.
async function until(page, what, test) {
	const start = Date.now();
	while (!(await test())) {
		if (Date.now() - start > patience)
			throw new Error(`${what}, after ${patience / 1000} s; the screen:\n${await screen(page)}`);
		await new Promise((resolve) => setTimeout(resolve, 50));
	}
}

// Types <keys> as a person does: each a key's name, text, text: (text
// that comes without a key), or { typing, send }, where send() types.
async function type(page, keys) {
	for (const key of keys) {
		if (typeof key === "object") {
			await key.send();
		} else if (key.startsWith("Control+")) {
			await page.keyboard.down("Control");
			await page.keyboard.press(key.slice("Control+".length).toLowerCase());
			await page.keyboard.up("Control");
		} else if (key.startsWith("text:")) {
			await page.keyboard.sendCharacter(key.slice("text:".length)); // no key events
		} else if (/^([A-Z][a-z]+([A-Z][a-z]+)?|F[0-9]+)$/.test(key)) {
			await page.keyboard.press(key); // a named key: Enter, ArrowLeft, F1
		} else {
			await page.keyboard.type(key);
		}
	}
}

// One dialogue, from the prompt to the end; <restarts>: its first key
// starts the program again after an end.
async function dialogue(page, { keys, waits, screen: rows }, screenshot, restarts = false) {
	if (!restarts) {
		// The program's output is on the screen before it reads.
		await until(page, "the prompt was not shown before anything was typed",
			async () => (await screen(page)).includes("\n"));
		check("the prompt", await screen(page), prompt);
	}
	await type(page, keys);
	const expected = [prompt.split("\n")[0], ...rows].join("\n");
	await until(page, "the results were not shown",
		async () => (await screen(page)).split("\n").length >= expected.split("\n").length);
	check(`the results of ${JSON.stringify(keys)}`, await screen(page), expected);
	if (waits) {
		// The pause waits: no end before Enter.
		await new Promise((resolve) => setTimeout(resolve, 1500));
		check("the status while the program waits at the pause", await statusText(page), "");
		await page.keyboard.press("Enter");
	}
	await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
	check(`the screen of the dialogue ${JSON.stringify(keys)}`, await screen(page), expected);
	if (screenshot)
		await page.screenshot({ path: screenshot });
}

// Serves the folder <dir> on 127.0.0.1 as a plain static server does
// (python3 -m http.server): a folder's address is its index.html; a file
// is sent with the time it was last changed, and not again (304) where
// the browser's copy is that new; no Cache-Control, so that the browser
// keeps what it got as long as it reckons it fresh.  The page's script
// comes <delay> ms late, as on a slow network.  Resolves to the server.
function serve(dir, delay = 0) {
	const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".png": "image/png",
		".webmanifest": "application/manifest+json", ".txt": "text/plain" };
	const server = createServer(async (request, response) => {
		let path = new URL(request.url, "http://127.0.0.1").pathname;
		if (path.endsWith("/"))
			path += "index.html";
		try {
			const file = join(dir, path);
			const modified = Math.floor((await stat(file)).mtimeMs / 1000) * 1000;
			const body = await readFile(file);
			if (path === "/absval.js")
				await new Promise((resolve) => setTimeout(resolve, delay));
			if (Date.parse(request.headers["if-modified-since"] ?? "") >= modified) {
				response.writeHead(304);
				response.end();
				return;
			}
			response.writeHead(200, { "content-type": types[extname(path)] ?? "application/octet-stream",
				"last-modified": new Date(modified).toUTCString() });
			response.end(body);
		} catch {
			response.writeHead(404);
			response.end();
		}
	});
	return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}
const folder = (server) => `http://127.0.0.1:${server.address().port}/`;
const address = (server) => `${folder(server)}index.html`;
const stop = (server) => new Promise((resolve) => {
	server.close(resolve);
	server.closeAllConnections();
});

const browser = await launch(name, executable);
try {
	const page = await browser.newPage();
	await page.setViewport({ width: 900, height: 700 });
	const origin = new URL(url).origin;
	page.on("pageerror", (error) => {
		// Firefox says this of an icon's load that the next page's load
		// cancels, while the worker answers it: no fault of the page's.
		// What the worker answers, the offline and update rows hold.
		if (name === "firefox" && /^Failed to load ‘[^’]*\/icon-\d+\.png’\. A ServiceWorker intercepted the request and encountered an unexpected error\.$/.test(error.message)) {
			console.log(`(Firefox: ${error.message})`);
			return;
		}
		failures += 1;
		console.log(`FAILED: the page's script: ${error.message}`);
	});
	page.on("response", (response) => {
		if (response.status() >= 400) {
			failures += 1;
			console.log(`FAILED: the page asked for ${response.url()}: ${response.status()}`);
		}
	});
	page.on("request", (request) => {
		const fetched = new URL(request.url());
		if (!(fetched.protocol === "file:" || fetched.protocol === "data:" || fetched.origin === origin)) {
			failures += 1;
			console.log(`FAILED: the page fetched ${request.url()}`);
		}
	});
	for (const [i, one] of cases.slice(0, dialogues === "one" ? 1 : cases.length).entries()) {
		await page.goto(url, { waitUntil: "load", timeout: patience });
		check("the page's language", await page.$eval("html", (element) => element.lang), "nl");
		check("the terminal's screen reader mode", await page.evaluate(() => window.absvalTerminal.options.screenReaderMode), true);
		const part = (selector, what) => page.evaluate((s, w) => {
			const element = document.querySelector(s);
			return element === null ? null : w === "text" ? element.textContent : element.getAttribute(w);
		}, selector, what);
		check("the name of the terminal's text area", await part(".xterm-helper-textarea", "aria-label"),
			"Invoer voor het programma");
		check("the role of the terminal", await part("#terminal", "role"), "region");
		check("the name of a phone keyboard's Enter", await part(".xterm-helper-textarea", "enterkeyhint"), "send");
		check("what the page says without JavaScript", await part("noscript", "text"),
			"<p>Deze pagina heeft JavaScript nodig om het programma uit te\nvoeren. Zet JavaScript aan en laad de pagina opnieuw.</p>");
		// How to type shows once the script runs, and never without it.
		check("how to type, shown by the script", await part("#how", "hidden"), null);
		const before = failures;
		await dialogue(page, one, i === 0 ? screenshot : "");
		const result = await screen(page);
		if (!one.waits) {
			// The user presses Enter, as the pause asked: the result stays.
			await page.keyboard.press("Enter");
			await new Promise((resolve) => setTimeout(resolve, 1500));
			check(`the screen after Enter at the end of ${JSON.stringify(one.keys)}`, await screen(page), result);
			check("the status after that Enter", await statusText(page), ended);
			if (screenshot && i === 1)
				await page.screenshot({ path: screenshot.replace(/\.png$/, "-early-end.png") });
		}
		// The next key starts the program again, on a new screen.
		await page.keyboard.press("Enter");
		await until(page, "the program did not start again", async () => (await statusText(page)) === "");
		await until(page, "the prompt was not shown again", async () => (await screen(page)).includes("\n"));
		check("the screen of the new run", await screen(page), prompt);
		console.log(`${failures === before ? "passed" : "failed"}: the dialogue ${JSON.stringify(one.keys)}, ` +
			"its result kept, and a new run at the next key");
	}
	if (dialogues === "all") {
		// After an end, a key that types nothing leaves the result; a key
		// that types text starts the program again and is the first of the
		// new number.
		await type(page, ["2.5", "Enter", "Enter"]);
		await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
		const result = await screen(page);
		const leaves = ["Escape", "ArrowUp", "ArrowLeft", "Home", "Delete", "F1", "Backspace", "Control+A", "Control+D"];
		for (const key of leaves) {
			await type(page, [key]);
			await new Promise((resolve) => setTimeout(resolve, 500));
			check(`the screen after ${key} at the end`, await screen(page), result);
			check(`the status after ${key} at the end`, await statusText(page), ended);
		}
		const afterEnd = failures;
		for (const { keys, typed, echo, value } of [
			{ keys: ["-3.25", "Enter"], typed: "-3.25", echo: "-3.250000", value: "3.250000" },
			{ keys: ["7.5", "Enter"], typed: "7.5", echo: "7.500000", value: "7.500000" },
		]) {
			await dialogue(page, { keys, waits: true, screen: [` ${typed}`, ` de ingetikte waarde van x is : ${echo} `,
				` De absolute waarde is : ${value} `, pause] }, "", true);
		}
		console.log(`${failures === afterEnd ? "passed" : "failed"}: at an end, ${leaves.join(", ")} keep the result, ` +
			"and a number typed starts a run that reads it whole");
		await page.keyboard.press("Enter");
		await until(page, "the program did not start again", async () => (await statusText(page)) === "");
		// A phone's keyboard, as Android's sends it (in Chromium, which can
		// send it so): a key of code 229 and then its text, at a typist's
		// pace or all at once, or a composition that the input method then
		// commits; a deletion and a line end that come the same way, as
		// edits of the text area.  What was typed is typed once.
		if (name === "chromium") {
			const cdp = await page.createCDPSession();
			const key = (kind) => cdp.send("Input.dispatchKeyEvent", { type: kind, windowsVirtualKeyCode: 229, key: "Unidentified" });
			const insert = (text) => cdp.send("Input.insertText", { text });
			const keys = (text) => ({ typing: `${text} by keys of code 229`, send: async () => {
				for (const character of text) {
					await key("rawKeyDown");
					await insert(character);
					await key("keyUp");
					await new Promise((resolve) => setTimeout(resolve, 100));
				}
			} });
			const burst = (text) => ({ typing: `${text} by keys of code 229 without a pause`, send: () =>
				Promise.all([...text].flatMap((character) => [key("rawKeyDown"), insert(character), key("keyUp")])) });
			const composition = (text) => ({ typing: `${text} by a composition`, send: async () => {
				for (let i = 1; i <= text.length; i++) {
					await key("rawKeyDown");
					await cdp.send("Input.imeSetComposition", { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
					await key("keyUp");
				}
				await key("rawKeyDown");
				await insert(text);
				await key("keyUp");
			} });
			const edit = (command) => ({ typing: `${command} by a key of code 229`, send: async () => {
				await key("rawKeyDown");
				await page.evaluate((c) => document.execCommand(c), command);
				await key("keyUp");
			} });
			const phone = {
				"keys of code 229": [keys("-3.25"), "Enter"],
				"keys of code 229 without a pause": [burst("-3.25"), "Enter"],
				"a composition": [composition("-3.25"), "Enter"],
				"a deletion and a line end": [keys("-3.2x"), edit("delete"), keys("5"), edit("insertLineBreak")],
			};
			const typed = failures;
			for (const typing of Object.values(phone)) {
				await dialogue(page, { ...cases[0], keys: typing }, "");
				await page.keyboard.press("Enter");
				await until(page, "the program did not start again", async () => (await statusText(page)) === "");
			}
			console.log(`${failures === typed ? "passed" : "failed"}: a phone's keyboard: ${Object.keys(phone).join(", ")}`);
		}
		// Tab and Shift+Tab are left to the browser, which moves the focus
		// out of the terminal, and type nothing; so is Ctrl+V, which pastes,
		// and pasted text is taken as typed.
		await until(page, "the prompt was not shown", async () => (await screen(page)).includes("\n"));
		await page.evaluate(() => {
			window.leftToTheBrowser = [];
			window.absvalTerminal.textarea.addEventListener("keydown", (event) => {
				const name = `${event.ctrlKey ? "Control+" : ""}${event.shiftKey ? "Shift+" : ""}${event.key}`;
				if (!event.defaultPrevented && !["Control", "Shift"].includes(event.key))
					window.leftToTheBrowser.push(name);
			});
		});
		const focusTerminal = () => page.evaluate(() => window.absvalTerminal.focus());
		for (const key of ["Tab", "Shift+Tab", "Control+v"]) {
			await focusTerminal();
			const [modifier, plain] = key.includes("+") ? key.split("+") : [null, key];
			if (modifier)
				await page.keyboard.down(modifier);
			await page.keyboard.press(plain);
			if (modifier)
				await page.keyboard.up(modifier);
		}
		await focusTerminal();
		check("the keys left to the browser", JSON.stringify(await page.evaluate(() => window.leftToTheBrowser)),
			JSON.stringify(["Tab", "Shift+Tab", "Control+v"]));
		check("the screen after Tab, Shift+Tab and Ctrl+V", await screen(page), prompt);
		// What the terminal does with the browser's paste.
		await page.evaluate(() => window.absvalTerminal.paste("4.5"));
		await type(page, ["Enter"]);
		const pasted = [prompt.split("\n")[0], " 4.5", " de ingetikte waarde van x is : 4.500000 ",
			" De absolute waarde is : 4.500000 ", pause].join("\n");
		await until(page, "the pasted number was not read", async () => (await screen(page)).split("\n").length >= 5);
		check("the screen after a paste of 4.5 and Enter", await screen(page), pasted);
		await page.keyboard.press("Enter");
		await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
		await page.keyboard.press("Enter");
		await until(page, "the program did not start again", async () => (await statusText(page)) === "");
		// A pasted block of lines is on the screen whole before what the
		// program writes, as a console shows lines typed ahead: the pause
		// reads the line end of the first and the 2 of the second.
		await until(page, "the prompt was not shown", async () => (await screen(page)).includes("\n"));
		await page.evaluate(() => window.absvalTerminal.paste("1\n2\n"));
		await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
		check("the screen after a paste of two lines", await screen(page), [prompt.split("\n")[0], " 1", "2",
			" de ingetikte waarde van x is : 1.000000 ", " De absolute waarde is : 1.000000 ", pause].join("\n"));
		// The first Enter is the one that the pause asked for.
		await type(page, ["Enter", "Enter"]);
		await until(page, "the program did not start again", async () => (await statusText(page)) === "");
		// On a phone (360 px, the commonest width, and 375), on a phone held
		// sideways, and in a desktop window of 1280 by 800 at 200% zoom, the
		// page scrolls nowhere sideways, and a result line of a number of
		// eight digits before the point stays whole on one row; held
		// sideways, the terminal, the status and the button are in view.
		// At 400% zoom, 320 px, one of four digits stays whole.
		const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
		const narrow = [
			{ where: "on a phone", shot: "-phone.png", typed: "-12345678", echo: "-12345678.000000",
				value: "12345678.000000", viewport: { width: 360, height: 640, ...phone } },
			{ where: "on a phone of 375 px", shot: "", typed: "16777217", echo: "16777216.000000",
				value: "16777216.000000", viewport: { width: 375, height: 667, ...phone } },
			{ where: "on a phone held sideways", shot: "-sideways.png", typed: "-12345678", echo: "-12345678.000000",
				value: "12345678.000000", viewport: { width: 844, height: 390, ...phone }, inView: true },
			{ where: "at 200% zoom", shot: "", typed: "-16777217", echo: "-16777216.000000",
				value: "16777216.000000", viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
			{ where: "at 400% zoom", shot: "", typed: "-1234.5", echo: "-1234.500000",
				value: "1234.500000", viewport: { width: 320, height: 200, deviceScaleFactor: 4 } },
		];
		for (const { where, shot, typed, echo, value, viewport, inView } of narrow) {
			await page.setViewport(viewport);
			await page.goto(url, { waitUntil: "load", timeout: patience });
			check(`the sideways scroll ${where}`, await page.evaluate(() =>
				Math.max(0, document.documentElement.scrollWidth - document.documentElement.clientWidth)), 0);
			const before = failures;
			await dialogue(page, { ...cases[0], keys: [typed, "Enter"], screen: [
				` ${typed}`,
				` de ingetikte waarde van x is : ${echo} `,
				` De absolute waarde is : ${value} `,
				pause] }, screenshot && shot ? screenshot.replace(/\.png$/, shot) : "");
			if (inView) {
				check(`what is out of view ${where}`, await page.evaluate(() => ["#terminal", "#status", "#again"]
					.filter((selector) => {
						const box = document.querySelector(selector).getBoundingClientRect();
						return window.scrollY !== 0 || box.height === 0 || box.top < 0 || box.bottom > window.innerHeight;
					}).join(" ")), "");
			}
			console.log(`${failures === before ? "passed" : "failed"}: the dialogue ${where}`);
			await page.keyboard.press("Enter");
			await until(page, "the program did not start again", async () => (await statusText(page)) === "");
		}
		// Resolves once the terminal has taken all that it was given.
		const drawn = () => page.evaluate(() => new Promise((resolve) => window.absvalTerminal.write("", resolve)));
		// With a phone's keyboard up, which hides the lower part of the
		// screen once the terminal is tapped (here the window is made that
		// much shorter), the question is in view as the keyboard comes up;
		// the line typed and what the program wrote to it once it waits;
		// at the end, the status and the button too, where the screen
		// holds them; and the next question as its number is typed.  On a
		// small phone, the end brings them into view.  As it opens, the
		// page stays at its top, its text in view, also where the terminal
		// is below.
		const keyboards = [
			{ where: "on a phone with its keyboard up", viewport: { width: 360, height: 740, ...phone }, keyboard: 330,
				end: ["#status", "#again"] },
			{ where: "on a phone held sideways with its keyboard up", viewport: { width: 844, height: 390, ...phone },
				keyboard: 200, end: [] },
			{ where: "on a small phone", viewport: { width: 320, height: 480, ...phone }, keyboard: 0,
				end: ["#status", "#again"] },
		];
		// The rows from the row <first> to the cursor's, and the elements
		// <selectors>, that are not wholly in view.
		const outOfView = (first, selectors) => page.evaluate((first, selectors) => {
			const seen = (element) => {
				const box = element.getBoundingClientRect();
				return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
			};
			const buffer = window.absvalTerminal.buffer.active;
			const rows = document.querySelector("#terminal .xterm-rows").children;
			const hidden = [];
			for (let y = first; y <= buffer.baseY + buffer.cursorY; y++) {
				const text = buffer.getLine(y).translateToString(true);
				if (text !== "" && !seen(rows[y - buffer.viewportY]))
					hidden.push(text);
			}
			return [...hidden, ...selectors.filter((selector) => !seen(document.querySelector(selector)))].join(" | ");
		}, first, selectors);
		for (const { where, viewport, keyboard, end } of keyboards) {
			await page.setViewport(viewport);
			await page.goto(url, { waitUntil: "load", timeout: patience });
			await until(page, "the prompt was not shown", async () => (await screen(page)).includes("\n"));
			const before = failures;
			await drawn();
			check(`the page's scroll as it opens ${where}`, await page.evaluate(() => window.scrollY), 0);
			await page.tap("#terminal");
			if (keyboard > 0) {
				await page.setViewport({ ...viewport, height: viewport.height - keyboard });
				// The window's resize is handled by the next frame's.
				await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
				check(`what is out of view as the keyboard comes up ${where}`, await outOfView(0, []), "");
			}
			await type(page, ["-3.25", "Enter"]);
			await until(page, "the results were not shown", async () => (await screen(page)).split("\n").length >= 5);
			await drawn();
			check(`what is out of view at the pause ${where}`, await outOfView(1, []), "");
			await page.keyboard.press("Enter");
			await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
			check(`what is out of view at the end ${where}`, await outOfView(1, end), "");
			await type(page, ["7.5"]);
			await until(page, "the next number was not shown", async () => (await screen(page)).endsWith("\n 7.5"));
			check(`what is out of view as the next number is typed ${where}`, await outOfView(0, []), "");
			console.log(`${failures === before ? "passed" : "failed"}: what the program wrote in view ${where}`);
		}
		// A window made narrow and wide again shows what it showed, the row
		// where the cursor stands, at the pause, too.
		const columns = (n) => async () => await page.evaluate(() => window.absvalTerminal.cols) === n;
		await page.setViewport({ width: 900, height: 700 });
		await until(page, "the terminal did not widen to 72 columns", columns(72));
		await type(page, ["-12345678", "Enter"]);
		await until(page, "the results were not shown", async () => (await screen(page)).split("\n").length >= 5);
		const wide = await screen(page);
		await page.setViewport({ width: 150, height: 700 });
		await until(page, "the terminal did not narrow to 20 columns", columns(20));
		await page.setViewport({ width: 900, height: 700 });
		await until(page, "the terminal did not widen to 72 columns", columns(72));
		await drawn();
		check("the screen after the window was made narrow and wide again", await screen(page), wide);
		await page.keyboard.press("Enter");
		await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
		await page.keyboard.press("Enter");
		await until(page, "the program did not start again", async () => (await statusText(page)) === "");
		// In a dark scheme and in forced colours (Windows' high contrast), as
		// in the light one: the page takes the scheme, axe-core finds nothing
		// against WCAG 2.1 A and AA, and the cursor is seen, its cell unlike
		// a blank one; in forced colours the terminal's box is seen too.  Firefox takes the scheme from its settings at its
		// start, Chromium for a page through its protocol.
		const schemes = [
			{ scheme: "light", query: "(prefers-color-scheme: light)", media: [],
				prefs: { "layout.css.prefers-color-scheme.content-override": 1 } },
			{ scheme: "dark", query: "(prefers-color-scheme: dark)", media: [{ name: "prefers-color-scheme", value: "dark" }],
				prefs: { "layout.css.prefers-color-scheme.content-override": 0 } },
			{ scheme: "forced colours", query: "(forced-colors: active)", media: [{ name: "forced-colors", value: "active" }],
				prefs: { "browser.display.document_color_use": 2 } },
		];
		const axe = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "node_modules/axe-core/axe.min.js"), "utf8");
		for (const { scheme, query, media, prefs } of schemes) {
			const other = name === "firefox" ? await launch(name, executable, prefs) : browser;
			const shown = await other.newPage();
			try {
				if (name === "chromium")
					await (await shown.createCDPSession()).send("Emulation.setEmulatedMedia", { features: media });
				await shown.setViewport({ width: 900, height: 700 });
				await shown.goto(url, { waitUntil: "load", timeout: patience });
				await until(shown, "the prompt was not shown", async () => (await screen(shown)).includes("\n"));
				const before = failures;
				check(`${query} in the ${scheme} scheme`, await shown.evaluate((q) => window.matchMedia(q).matches, query), true);
				await shown.addScriptTag({ content: axe });
				check(`what axe-core finds in the ${scheme} scheme`, JSON.stringify(await shown.evaluate(async () =>
					(await window.axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] })).violations
						.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`))), "[]");
				// Before it has the focus, the terminal's box shows where to
				// tap; the light and dark schemes draw it on a page unlike it.
				if (scheme === "forced colours")
					check("the terminal's outline before it has the focus, in forced colours",
						await shown.evaluate(() => getComputedStyle(document.getElementById("terminal")).outlineStyle),
						"solid");
				await shown.evaluate(() => window.absvalTerminal.focus());
				const cell = await shown.evaluate(() => {
					const { x, y, width, height } = document.querySelector("#terminal .xterm-cursor").getBoundingClientRect();
					return { x, y, width, height };
				});
				const cursor = await shown.screenshot({ clip: cell, encoding: "base64" });
				const blank = await shown.screenshot({ clip: { ...cell, x: cell.x + 10 * cell.width }, encoding: "base64" });
				check(`the cursor's cell unlike a blank one in the ${scheme} scheme`, cursor !== blank, true);
				if (screenshot && scheme !== "light")
					await shown.screenshot({ path: screenshot.replace(/\.png$/, `-${scheme.replace(" ", "-")}.png`) });
				console.log(`${failures === before ? "passed" : "failed"}: the page in the ${scheme} scheme`);
			} finally {
				await shown.close();
				if (other !== browser)
					await other.close();
			}
		}
		await page.setViewport({ width: 900, height: 700 });
		// Keys typed into the terminal before the program has asked, while
		// it is still compiled (on a slow phone), come after the question.
		// The test holds the compilation until it has typed them.
		const slow = await browser.newPage();
		try {
			await slow.evaluateOnNewDocument(() => {
				const compile = WebAssembly.compile;
				const held = new Promise((resolve) => { window.absvalCompile = resolve; });
				WebAssembly.compile = (bytes) => held.then(() => compile(bytes));
			});
			await slow.goto(url, { waitUntil: "load", timeout: patience });
			const before = failures;
			await until(slow, "the page's terminal did not open", async () => await slow.evaluate(() => window.absvalTerminal !== undefined));
			await type(slow, ["-3.2x", "Backspace", "5", "Enter"]);
			check("the screen before the program has asked", await screen(slow), "");
			await slow.evaluate(() => window.absvalCompile());
			await until(slow, "the keys typed before the program asked were not read",
				async () => (await screen(slow)).split("\n").length >= 5);
			check("the screen after keys typed before the program asked", await screen(slow),
				[prompt.split("\n")[0], ...cases[0].screen].join("\n"));
			console.log(`${failures === before ? "passed" : "failed"}: the keys typed before the program asked`);
		} finally {
			await slow.close();
		}
		// Keys typed while the page loads, before its script has run (on a
		// slow network), are typed into the terminal once the program asks.
		if (new URL(url).protocol === "file:") {
			const server = await serve(dirname(fileURLToPath(url)), 3000);
			const early = await browser.newPage();
			try {
				const loading = early.goto(address(server), { waitUntil: "load", timeout: patience });
				await early.waitForSelector("#terminal", { timeout: patience });
				check("the page's script before the keys", await early.evaluate(() => typeof window.absvalTerminal), "undefined");
				check("the status while the page's script loads", await statusText(early), "Het programma wordt geladen…");
				check("the instructions hidden while the page's script loads", await early.$eval("#how", (how) => how.hidden), false);
				const ahead = failures;
				await type(early, ["-3.2x", "Backspace", "5", "Enter"]);
				await loading;
				await until(early, "the keys typed ahead were not read",
					async () => (await screen(early)).split("\n").length >= 5);
				check("the screen after keys typed while the page loaded", await screen(early),
					[prompt.split("\n")[0], ...cases[0].screen].join("\n"));
				await early.keyboard.press("Enter");
				await until(early, "the page did not say that the program ended", async () => (await statusText(early)) === ended);
				console.log(`${failures === ahead ? "passed" : "failed"}: the keys typed while the page loaded`);
			} finally {
				await early.close();
				await stop(server);
			}
			// Served, the page works offline after its first visit: once its
			// service worker serves it, it loads and runs with its server gone,
			// at each address of its folder, and after a reload.
			const served = await serve(dirname(fileURLToPath(url)));
			const away = await browser.newPage();
			try {
				await away.goto(address(served), { waitUntil: "load", timeout: patience });
				await away.evaluate(() => navigator.serviceWorker.ready);
				await until(away, "the service worker does not serve the page",
					async () => await away.evaluate(() => navigator.serviceWorker.controller !== null));
				const root = folder(served);
				await stop(served);
				await away.reload({ waitUntil: "load", timeout: patience });
				const offline = failures;
				await dialogue(away, cases[0], "");
				const addresses = ["", "?from=a-bookmark", "index.html?from=a-link"];
				for (const where of addresses) {
					await away.goto(`${root}${where}`, { waitUntil: "load", timeout: patience });
					await away.reload({ waitUntil: "load", timeout: patience });
					await until(away, `the page at the folder's address "${where}" did not show the prompt`,
						async () => (await screen(away)).includes("\n"));
					check(`the screen at the folder's address "${where}"`, await screen(away), prompt);
				}
				console.log(`${failures === offline ? "passed" : "failed"}: the dialogue with the page's server gone, from the ` +
					`service worker, and the page at the addresses ${addresses.map((where) => `"${where}"`).join(", ")}`);
			} finally {
				await away.close();
				await stop(served);
			}
		}
		// Served by a plain static server, a new version reaches the user who
		// comes back, although the browser deems its last copies of the
		// files fresh: the first visit after the change says that the new
		// version is ready, and the page's button opens it.
		if (new URL(url).protocol === "file:") {
			const dir = dirname(fileURLToPath(url));
			const next = mkdtempSync(join(dirname(dir), "next-version-"));
			const days = (n) => new Date(Date.now() - n * 86_400_000);
			cpSync(dir, next, { recursive: true });
			for (const file of readdirSync(next))
				utimesSync(join(next, file), days(10), days(10));
			const served = await serve(next);
			const back = await browser.newPage();
			const title = () => back.evaluate(() => document.title);
			try {
				await back.goto(address(served), { waitUntil: "load", timeout: patience });
				await until(back, "the service worker does not serve the page",
					async () => await back.evaluate(() => navigator.serviceWorker.controller !== null));
				const version = (await title()).replace(/^absval /, "");
				const newer = version.replace(/[0-9]+$/, (last) => String(Number(last) + 1));
				for (const file of ["index.html", "sw.js", "manifest.webmanifest"]) {
					writeFileSync(join(next, file), readFileSync(join(next, file), "utf8").replaceAll(version, newer));
					utimesSync(join(next, file), days(1), days(1));
				}
				const updated = failures;
				await back.goto(address(served), { waitUntil: "load", timeout: patience });
				await until(back, "the page did not say that a new version is ready",
					async () => await back.$eval("#update", (element) => !element.hidden));
				check("the version of the visit that finds the new one", await title(), `absval ${version}`);
				await Promise.all([back.waitForNavigation({ waitUntil: "load", timeout: patience }), back.click("#reload")]);
				check("the version that the button opens", await title(), `absval ${newer}`);
				await until(back, "the new version did not show the prompt", async () => (await screen(back)).includes("\n"));
				console.log(`${failures === updated ? "passed" : "failed"}: the next version, from a plain static server`);
			} finally {
				await back.close();
				await stop(served);
				rmSync(next, { recursive: true, force: true });
			}
		}
		// Served, the page is installable: its manifest is Dutch and names its
		// icons, and its service worker comes to serve it.
		if (new URL(url).protocol.startsWith("http")) {
			const manifest = await page.evaluate(async () => {
				const read = await fetch("manifest.webmanifest");
				const data = await read.json();
				const icons = await Promise.all(data.icons.map(async (icon) => {
					const image = await fetch(icon.src);
					return `${icon.sizes} ${image.status} ${image.headers.get("content-type")}`;
				}));
				return { lang: data.lang, name: data.short_name, icons };
			});
			check("the manifest", JSON.stringify(manifest),
				JSON.stringify({ lang: "nl", name: "absval", icons: ["192x192 200 image/png", "512x512 200 image/png"] }));
			await page.evaluate(() => navigator.serviceWorker.ready);
			await until(page, "the service worker does not serve the page",
				async () => await page.evaluate(() => navigator.serviceWorker.controller !== null));
		}
		// And started again with the button, after a dialogue to its end.
		await type(page, ["2.5", "Enter", "Enter"]);
		await until(page, "the page did not say that the program ended", async () => (await statusText(page)) === ended);
		await page.click("#again");
		const before = failures;
		await dialogue(page, cases[0], "");
		console.log(`${failures === before ? "passed" : "failed"}: started again with its button, and the dialogue once more`);
	}
} finally {
	await browser.close();
}
console.log(failures === 0 ? `${name}: every check passed` : `${name}: ${failures} failed`);
process.exitCode = failures === 0 ? 0 : 1;
