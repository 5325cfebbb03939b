// SPDX-License-Identifier: MIT
//
// Measures, and checks nothing: the web page's download size; the time
// from the start of a navigation to the prompt in the terminal, in
// Chromium (and Firefox, where given), opened from a file and served at a
// first visit (each in a browser context of its own, with nothing kept)
// and served again by its service worker, beside the same time of a page
// that holds only the terminal and writes the prompt, the limit; and the
// time of one dialogue (2.5, piped) under node and absval.mjs against the
// native program's.  Each is the median of one run's measurements.
//   node benchmark.mjs --build=WASM_BUILD --native=PROGRAM --chromium=PATH [--firefox=PATH] [--runs=N]
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch, options } from "./browser.mjs";

const given = options(["build", "native", "chromium"], ["firefox", "runs"]);
const runs = Number(given.runs ?? 10);
// Resolved now: a browser's start changes the working folder.
const build = resolve(given.build);
const native = resolve(given.native);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const zip = readdirSync(build).find((name) => name.endsWith("-web.zip"));
if (!zip)
	throw new Error(`${given.build} holds no page's zip: cpack --preset wasm32-wasi-web`);
console.log(`${zip}: ${(statSync(join(build, zip)).size / 1024).toFixed(0)} KB`);

// The limit: the page's terminal alone, as the page makes it, writing the
// page's prompt, beside the page in the build tree.
const page = join(build, "web");
const limit = mkdtempSync(join(build, "web-limit-"));
copyFileSync(join(page, "xterm.js"), join(limit, "xterm.js"));
// The terminal's style sheet, which the limit links, as a bare page does.
copyFileSync(new URL("node_modules/@xterm/xterm/css/xterm.css", import.meta.url), join(limit, "xterm.css"));
writeFileSync(join(limit, "index.html"), `<!DOCTYPE html>
<html lang="nl"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>limit</title><link rel="stylesheet" href="xterm.css"></head>
<body><div id="terminal"></div><script src="xterm.js"></script><script>
window.absvalTerminal = new Terminal({ convertEol: true, screenReaderMode: true, rows: 12, cols: 72, fontSize: 15 });
window.absvalTerminal.open(document.getElementById("terminal"));
window.absvalTerminal.write(" geef de waarde van een reeel getal \\n ");
</script></body></html>
`);

// Both folders, served as a plain static server does (no Cache-Control).
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".png": "image/png",
	".webmanifest": "application/manifest+json", ".txt": "text/plain" };
const server = createServer(async (request, response) => {
	const [, folder, path] = /^\/(page|limit)(\/.*)$/.exec(new URL(request.url, "http://127.0.0.1").pathname) ?? [];
	try {
		const body = await readFile(join(folder === "page" ? page : limit, path.endsWith("/") ? `${path}index.html` : path));
		response.writeHead(200, { "content-type": types[extname(path)] ?? "application/octet-stream" });
		response.end(body);
	} catch {
		response.writeHead(404);
		response.end();
	}
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const served = (folder) => `http://127.0.0.1:${server.address().port}/${folder}/index.html`;

// The time in ms from the start of the navigation to <url> until the
// prompt stands in the terminal, as the page itself sees it.
async function toPrompt(tab, url) {
	await tab.goto(url, { waitUntil: "load" });
	const time = () => tab.evaluate(() => window.absvalPrompt ?? null);
	while ((await time()) === null)
		await new Promise((resolve) => setTimeout(resolve, 5));
	return time();
}
function watch() {
	const look = () => {
		const row = window.absvalTerminal?.buffer.active.getLine(0)?.translateToString() ?? "";
		if (row.includes("reeel getal"))
			window.absvalPrompt = performance.now();
		else
			setTimeout(look, 0);
	};
	look();
}

// A tab in a browser context of its own, which watches for the prompt.
async function watchingTab(browser) {
	const context = await browser.createBrowserContext();
	const tab = await context.newPage();
	await tab.evaluateOnNewDocument(watch);
	return { context, tab };
}

const ways = {
	"from a file": { url: (folder) => pathToFileURL(join(folder === "page" ? page : limit, "index.html")).href, fresh: true },
	"served, a first visit": { url: served, fresh: true },
	"served again, by its service worker": { url: served, fresh: false },
};
try {
	for (const name of ["chromium", "firefox"].filter((browser) => given[browser])) {
		const browser = await launch(name, given[name]);
		try {
			for (const [way, { url, fresh }] of Object.entries(ways)) {
				// The page's runs and the limit's take turns: what slows the
				// machine for a while slows both.
				const times = { page: [], limit: [] };
				const kept = {};
				if (!fresh) {
					for (const folder of ["page", "limit"]) {
						// The first visit installs the service worker (the limit has
						// none, and the browser's cache keeps its files).
						kept[folder] = await watchingTab(browser);
						await toPrompt(kept[folder].tab, url(folder));
						if (folder === "page")
							await kept[folder].tab.evaluate(() => navigator.serviceWorker.ready);
					}
				}
				for (let i = 0; i < runs; i++) {
					for (const folder of ["page", "limit"]) {
						const { context, tab } = fresh ? await watchingTab(browser) : kept[folder];
						// A tab behind another one has its timers slowed.
						await tab.bringToFront();
						times[folder].push(await toPrompt(tab, url(folder)));
						if (fresh)
							await context.close();
					}
				}
				for (const { context } of Object.values(kept))
					await context.close();
				const medians = { page: median(times.page), limit: median(times.limit) };
				console.log(`${name}, ${way}: the page ${medians.page.toFixed(0)} ms, the limit ${medians.limit.toFixed(0)} ms, ` +
					`${(medians.page / medians.limit).toFixed(2)} times (medians of ${runs})`);
			}
		} finally {
			await browser.close();
		}
	}
} finally {
	server.close();
	rmSync(limit, { recursive: true, force: true });
}

// One dialogue, piped, timed from its start to its end.
function dialogue(command, args) {
	const start = performance.now();
	execFileSync(command, args, { input: "2.5\n\n", stdio: ["pipe", "ignore", "inherit"] });
	return performance.now() - start;
}
const wasm = median(Array.from({ length: runs }, () => dialogue(process.execPath, [join(build, "absval.mjs")])));
const machine = median(Array.from({ length: runs }, () => dialogue(native, [])));
console.log(`one dialogue: ${wasm.toFixed(1)} ms under node, ${machine.toFixed(1)} ms native: ${(wasm / machine).toFixed(0)} times as long (medians of ${runs})`);
