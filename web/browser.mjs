// SPDX-License-Identifier: MIT
//
// What the page's test and its benchmark share: their --name=value words,
// a headless browser, and the screen of the page's terminal as it shows it.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

// The words --name=value of the command line, by name: each of <required>
// must be given, and those of <optional> may be; any other is refused.
export function options(required, optional = []) {
	const given = Object.fromEntries(process.argv.slice(2).map((word) => {
		const [, name, value] = /^--([a-z]+)=(.*)$/s.exec(word) ?? ["", word, ""];
		if (!required.includes(name) && !optional.includes(name))
			throw new Error(`${word} is none of the words --${[...required, ...optional].join("= --")}=`);
		return [name, value];
	}));
	for (const name of required)
		if (!given[name])
			throw new Error(`--${name}= is required`);
	return given;
}

// Starts <name>, chromium or firefox, from the program <executable>, with
// a profile of its own that close() removes, and there Firefox's settings
// <prefs>.
export async function launch(name, executable, prefs = {}) {
	const profile = mkdtempSync(join(tmpdir(), "absval-browser-"));
	const root = process.getuid?.() === 0;
	// Chromium makes the socket by which a second start finds the first in a
	// folder of TMPDIR, and a socket's path may be 107 bytes at most, which a
	// scratch folder deep in a build tree passes: it is made in the profile,
	// the browser's working folder, by a path relative to it.
	process.chdir(profile);
	const browser = await puppeteer.launch({
		env: { ...process.env, TMPDIR: "." },
		browser: name === "firefox" ? "firefox" : "chrome",
		executablePath: executable,
		headless: true,
		userDataDir: profile,
		args: name === "firefox" ? [] : [
			"--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
			"--disable-component-update", "--disable-sync", ...(root ? ["--no-sandbox"] : [])],
		protocolTimeout: 180_000,
		extraPrefsFirefox: prefs,
	});
	const close = browser.close.bind(browser);
	browser.close = async () => {
		await close();
		rmSync(profile, { recursive: true, force: true });
	};
	return browser;
}

// The screen, rows joined with line ends: each row up to its last cell
// that was written, a written blank as a blank; no empty rows at the end.
export function screen(page) {
	return page.evaluate(() => {
		const buffer = window.absvalTerminal.buffer.active;
		const rows = [];
		for (let y = 0; y < buffer.length; y++) {
			const line = buffer.getLine(y);
			let row = "";
			let written = 0;
			for (let x = 0; x < line.length; x++) {
				const chars = line.getCell(x).getChars();
				row += chars === "" ? " " : chars;
				if (chars !== "")
					written = row.length;
			}
			rows.push(row.slice(0, written));
		}
		while (rows.length > 0 && rows[rows.length - 1] === "")
			rows.pop();
		return rows.join("\n");
	});
}
