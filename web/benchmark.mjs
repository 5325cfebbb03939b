// SPDX-License-Identifier: MIT
//
// Measures, and checks nothing: the web page's download size, the time
// from opening the page to the prompt in headless Chromium, and the time
// of one dialogue (2.5, piped) under node and absval.mjs against the
// native program's, as a ratio of the medians of one run.
//   node benchmark.mjs --build=WASM_BUILD --native=PROGRAM --chromium=PATH [--runs=N]
import { execFileSync } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launch, options, screen } from "./browser.mjs";

const given = options(["build", "native", "chromium"], ["runs"]);
const runs = Number(given.runs ?? 20);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const zip = readdirSync(given.build).find((name) => name.endsWith("-web.zip"));
if (!zip)
	throw new Error(`${given.build} holds no page's zip: cpack --preset wasm32-wasi-web`);
console.log(`${zip}: ${(statSync(join(given.build, zip)).size / 1024).toFixed(0)} KB`);

const browser = await launch("chromium", given.chromium);
try {
	const page = await browser.newPage();
	const url = pathToFileURL(join(given.build, "web", "index.html")).href;
	const times = [];
	for (let i = 0; i < runs; i++) {
		const start = performance.now();
		await page.goto(url);
		while (!(await screen(page)).includes("\n"))
			await new Promise((resolve) => setTimeout(resolve, 5));
		times.push(performance.now() - start);
	}
	console.log(`opening the page to its prompt, headless Chromium: ${median(times).toFixed(0)} ms (median of ${runs})`);
} finally {
	await browser.close();
}

// One dialogue, piped, timed from its start to its end.
function dialogue(command, args) {
	const start = performance.now();
	execFileSync(command, args, { input: "2.5\n\n", stdio: ["pipe", "ignore", "inherit"] });
	return performance.now() - start;
}
const wasm = median(Array.from({ length: runs }, () => dialogue(process.execPath, [join(given.build, "absval.mjs")])));
const native = median(Array.from({ length: runs }, () => dialogue(given.native, [])));
console.log(`one dialogue: ${wasm.toFixed(1)} ms under node, ${native.toFixed(1)} ms native: ${(wasm / native).toFixed(0)} times as long (medians of ${runs})`);
