// SPDX-License-Identifier: MIT
// The page: absval's dialogue in a terminal (xterm.js), as a console runs
// it.  The terminal edits a line as a console does (typed characters are
// shown, Backspace takes the last one back, Enter hands the line to the
// program, Ctrl-D at the start of a line ends the input and after text
// hands the text on without a line end; a key that the line cannot take,
// an arrow or a function key, is ignored), and the program
// waits for a line where it reads: binaryen's asyncify, with which the
// page's program is built, lets a WASI call return to the page and the
// program go on where it was once the line is there.  A worker that
// waits on a SharedArrayBuffer would need headers that a page opened from
// a file, or from a plain web server, does not get.
// absvalProgram, the page's program, stands before this part.

// What was typed while the page loaded (index.html keeps it), typed in
// once the program runs; from now on the terminal takes the keys.
document.removeEventListener("keydown", window.absvalTypeAhead);
const typedAhead = window.absvalTypedAhead ?? [];
// The program's bytes from its hexadecimal digits, by their codes: a
// digit's low four bits, and nine more for a letter (a to f, 0x61 on).
// A call of parseInt for each byte takes some 15 ms more in Chromium,
// before the prompt can show.
const digit = (i) => (absvalProgram.charCodeAt(i) & 15) + (absvalProgram.charCodeAt(i) >> 6) * 9;
const bytes = new Uint8Array(absvalProgram.length / 2);
for (let i = 0; i < bytes.length; i++)
	bytes[i] = digit(2 * i) * 16 + digit(2 * i + 1);
// Compiled away from the page's own work, while the terminal opens.
const program = WebAssembly.compile(bytes);
const status = document.getElementById("status");
const again = document.getElementById("again");
const terminal = new Terminal({ convertEol: true, screenReaderMode: true, rows: 12, cols: 72, fontSize: 15 });
const box = document.getElementById("terminal");
terminal.open(box);
// The terminal fits the width of its box, with no sideways scrolling: as
// many columns as fit, up to 72, at the usual size, and on a narrow
// screen (a phone) at a smaller size, down to one that is still read
// without zooming, so that the longest line of the dialogue stays whole:
// the echo of a number of eight digits before the point, with its sign.
const widest = " de ingetikte waarde van x is : -12345678.000000 ".length;
const scrollbar = 14; // the terminal's own, which it draws over its right edge
function fit() {
	// The columns that fit at <size>, by the cells as the terminal draws them.
	const columns = (size) => {
		terminal.options.fontSize = size;
		const cell = terminal.element.querySelector(".xterm-screen").getBoundingClientRect().width / terminal.cols;
		return Math.floor((box.clientWidth - scrollbar) / cell);
	};
	let size = 15;
	while (size > 10 && columns(size) < widest)
		size -= 1;
	const cols = Math.max(20, Math.min(72, columns(size)));
	if (cols !== terminal.cols) {
		terminal.resize(cols, terminal.rows);
		// The terminal's own reflow loses the end of the row where the
		// cursor stands: the screen is written anew at the new width.
		terminal.write("\x1bc");
		for (const chunk of shown.chunks)
			terminal.write(chunk);
	}
}
// What the terminal was given since the program started, which fit()
// gives it again.
const shown = {
	chunks: [],
	write(chunk, done) {
		this.chunks.push(chunk);
		terminal.write(chunk, done);
	},
};
fit();
window.addEventListener("resize", fit);
terminal.textarea?.setAttribute("aria-label", "Invoer voor het programma");
// A phone's keyboard names its Enter key by what it does: it hands the
// line on.  It offers the letters, the minus and the point: a keyboard
// for numbers (inputmode) has no minus on some phones and no Enter on
// others, and where the language is Dutch it offers a comma as the
// decimal key, which ends the number.
terminal.textarea?.setAttribute("enterkeyhint", "send");
// Text that comes without a key of its own: an input method's commit,
// dictation, a character picker, and a phone's keyboard, whose keys come
// as a key of code 229 and then the text, as Android's do.  In screen
// reader mode the terminal takes none of it, and it is taken here as
// typed; text that a key typed has reached the terminal through the
// key's own events.  The terminal's own reading of the text area after
// a key of code 229 or a composition, which takes text twice where the
// keys come fast, is left out (the key handler below, and here).
let keyTyped = false;
terminal.textarea?.addEventListener("keydown", (event) => { keyTyped = event.keyCode !== 229; });
terminal.textarea?.addEventListener("keyup", () => { keyTyped = false; });
const typedAs = { insertText: null, insertLineBreak: "\r", insertParagraph: "\r", deleteContentBackward: "\x7f" };
terminal.textarea?.addEventListener("input", (event) => {
	if (!keyTyped && !event.isComposing && event.inputType in typedAs)
		receive(typedAs[event.inputType] ?? event.data ?? "");
});
for (const name of ["compositionstart", "compositionupdate", "compositionend"]) {
	box.addEventListener(name, (event) => {
		event.stopPropagation();
		if (name === "compositionend" && event.data)
			receive(event.data);
	}, true);
}
// Keys that the page takes, not the terminal: Tab and Shift+Tab move the
// focus, as anywhere on a page; Ctrl+V pastes, and Ctrl+C copies what is
// selected, as office programs do.  The browser then pastes into the
// terminal's text area, which takes the text as typed, and copies the
// terminal's selection.  A key of code 229 leaves its text to the text
// area's input, above.
terminal.attachCustomKeyEventHandler((event) => {
	if (event.key === "Tab" || event.keyCode === 229)
		return false;
	const key = event.key.toLowerCase();
	if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey)
		return !(key === "v" || (key === "c" && terminal.hasSelection()));
	return true;
});
// The page's test reads the rows of the screen from here.
window.absvalTerminal = terminal;

// Writes text to the terminal; resolves once the terminal has drawn it.
const draw = (text) => new Promise((resolve) => shown.write(text, resolve));

// The cells that the character before the cursor takes on the screen,
// as the terminal drew it: two for a wide one (East Asian scripts), whose
// second cell has no width of its own, one for the others.  Before the
// first column, the character is at the end of the row above, where the
// line wrapped.
function cellsBefore() {
	const buffer = terminal.buffer.active;
	let x = buffer.cursorX;
	let y = buffer.baseY + buffer.cursorY;
	if (x === 0) {
		x = terminal.cols;
		y -= 1;
	}
	return buffer.getLine(y)?.getCell(x - 1)?.getWidth() === 0 ? 2 : 1;
}

// The row of the screen <y> rows from the top of what it shows, and the
// row where the cursor stands.
const row = (y) => box.querySelector(".xterm-rows")?.children[y];
const cursorRow = () => row(terminal.buffer.active.cursorY);
// Brings <elements> into view in turn, each as far as the next one
// leaves it there: on a phone, whose keyboard hides the lower half of
// the screen, what the program has just written; nothing scrolls where
// they are in view.
function inView(...elements) {
	for (const element of elements)
		element?.scrollIntoView({ block: "nearest" });
}

// The console's line: what is typed, and the lines handed on and not yet read.
const input = {
	line: "",
	ready: [], // Uint8Array each: a line with its end, or an empty one at Ctrl-D
	waiting: null, // what a read that waits calls when a line is ready
	running: false,
	typing: Promise.resolve(), // the keys taken so far, drawn
	hand(bytes) {
		this.ready.push(bytes);
		this.waiting?.();
		this.waiting = null;
	},
	// Takes typed text in turn, each piece once the terminal has drawn the
	// one before: Backspace reads from the screen what it takes back.
	type(data) {
		this.typing = this.typing.then(() => this.edit(data));
		return this.typing;
	},
	async edit(data) {
		// A key that sends an escape sequence (an arrow, Home, Delete, a
		// function key) moves nothing on the line: a console ignores it.
		if (data.startsWith("\x1b"))
			return;
		// The lines that the text ends are handed on once all of it is on
		// the screen: a console shows the lines typed ahead of the program
		// (a pasted block) before what the program then writes.
		const lines = [];
		for (const character of data) {
			if (!this.running)
				break;
			if (character === "\r") {
				await draw("\r\n");
				lines.push(new TextEncoder().encode(`${this.line}\n`));
				this.line = "";
			} else if (character === "\x7f" || character === "\b") {
				if (this.line !== "") {
					const characters = Array.from(this.line);
					characters.pop();
					this.line = characters.join("");
					// Back over the cells that the character took, to the
					// row above where the line wrapped (reverse wraparound,
					// set at each start), and erase them (ECH, which keeps
					// the row's mark that it goes on from the row above).
					const n = cellsBefore();
					await draw(`${"\b".repeat(n)}\x1b[${n}X`);
				}
			} else if (character === "\x04") {
				lines.push(new TextEncoder().encode(this.line));
				this.line = "";
			} else if (character >= " ") {
				this.line += character;
				await draw(character);
			}
		}
		for (const line of lines)
			this.hand(line);
	},
	// At most length bytes of the first line ready, or null where none is.
	take(length) {
		const first = this.ready[0];
		if (first === undefined)
			return null;
		if (first.length <= length) {
			this.ready.shift();
			return first;
		}
		this.ready[0] = first.subarray(length);
		return first.subarray(0, length);
	},
};
// A phone's keyboard, as it comes up, makes the screen shorter, and the
// row where the cursor stands is brought into view.  (Firefox tells of a
// resize also where nothing changed in size.)
const viewHeight = () => window.visualViewport?.height ?? window.innerHeight;
let lastHeight = viewHeight();
(window.visualViewport ?? window).addEventListener("resize", () => {
	const shorter = viewHeight() < lastHeight;
	lastHeight = viewHeight();
	if (shorter && input.running && document.activeElement === terminal.textarea)
		inView(cursorRow());
});

// The keys and the text typed go to the line while the program runs.
// After the end, the result stays on the screen until a key asks for a
// new run, or the button does.  The keys that ask are a key that types
// text, which the new run then takes as typed, and Enter, but not the
// Enter that the pause asked for where the program ended before it
// waited there; any other key (Escape, an arrow, Backspace, Ctrl-D,
// Ctrl+A) leaves the result as it is.
let enterAsked = false;
function receive(data) {
	if (input.running) {
		input.type(data);
	} else if (status.textContent !== "") {
		if (data === "\r" && enterAsked)
			enterAsked = false;
		else if (data === "\r" || /^[^\x00-\x1f\x7f]/u.test(data))
			restart(data === "\r" ? "" : data);
	}
}
terminal.onData(receive);

// Whether the program wrote after the last time it waited for a line:
// at its end, that it ended without waiting for what it last asked.
let wroteSinceWait = false;

// Runs <module>, the program, once; resolves to its exit status.
async function run(module) {
	let instance;
	let exports;
	let data; // asyncify's record of the program's stack while it waits
	let waits = null; // the promise of a line that the program waits for
	let rewinding = false;
	let answered = false; // whether the program has read a line
	wroteSinceWait = false;
	const io = {
		args: ["absval"],
		read(fd, length) {
			if (fd !== 0)
				return WASI_ERRNO.BADF;
			if (rewinding) {
				exports.asyncify_stop_rewind();
				rewinding = false;
			}
			const bytes = input.take(length);
			if (bytes !== null) {
				answered = true;
				return bytes;
			}
			// What it wrote to a line typed, up to the row where the next
			// one is typed, is brought into view; its first question stays
			// where the page opened.
			if (answered)
				terminal.write("", () => inView(cursorRow()));
			wroteSinceWait = false;
			waits = new Promise((resolve) => { input.waiting = resolve; });
			new DataView(exports.memory.buffer).setUint32(data, data + 8, true);
			exports.asyncify_start_unwind(data);
			return null;
		},
		write(fd, bytes) {
			if (fd !== 1 && fd !== 2)
				return -WASI_ERRNO.BADF;
			shown.write(bytes);
			wroteSinceWait = true;
			return bytes.length;
		},
		// A console: its lines are written as they end.
		filetype: (fd) => (fd <= 2 ? WASI_FILETYPE.CHARACTER_DEVICE : null),
	};
	instance = new WebAssembly.Instance(module, wasiImports(module, () => instance.exports.memory, io));
	exports = instance.exports;
	// A page of memory of its own for the record, beyond the program's.
	data = exports.memory.grow(1) * 65536;
	new DataView(exports.memory.buffer).setUint32(data + 4, data + 65536, true);
	for (;;) {
		try {
			exports._start();
		} catch (error) {
			if (error instanceof WasiExit)
				return error.status;
			throw error;
		}
		if (waits === null)
			return 0;
		exports.asyncify_stop_unwind();
		await waits;
		waits = null;
		exports.asyncify_start_rewind(data);
		rewinding = true;
	}
}

// Starts the program, which takes <typed> as the first keys typed.
async function start(typed = "") {
	again.hidden = true;
	status.textContent = "";
	shown.chunks = [];
	// Backspace at the start of a row goes on at the end of the row above.
	shown.write("\x1b[?45h");
	input.line = "";
	input.ready = [];
	input.running = true;
	terminal.focus();
	// What is typed before the program has asked for its number, the keys
	// typed ahead among it, is shown after the question: the program has
	// asked when run() returns, which at the first start also waits for
	// the program's compilation.
	let asked;
	input.typing = Promise.all([input.typing, new Promise((resolve) => { asked = resolve; })]);
	input.type(typedAhead.splice(0).join("") + typed);
	let ended;
	try {
		const running = run(await program);
		asked();
		// The status and its number stay together on a narrow screen.
		ended = `Het programma is geëindigd met afsluitstatus\u00a0${await running}.`;
	} catch (error) {
		// A fault of the page or of the program (a trap) is said, not hidden.
		ended = `Het programma is afgebroken: ${error.message}`;
	}
	input.running = false;
	// The end of the input or the pause leaves no line end; the terminal
	// knows once it has read all that the program wrote.  The line end is
	// on the screen before the button shows: a restart's reset would
	// otherwise come first, and the line end then on the new screen.
	await new Promise((resolve) => terminal.write("", resolve));
	if (terminal.buffer.active.cursorX !== 0)
		await draw("\r\n");
	enterAsked = wroteSinceWait;
	status.textContent = ended;
	again.hidden = false;
	// The status and the button, as far as the row where the line typed
	// began (the row after the prompt's) stays in view.
	inView(again, row(Math.max(0, 1 - terminal.buffer.active.viewportY)));
}
// A new run starts on a cleared screen; the first, on the terminal as it
// opened.
function restart(typed = "") {
	terminal.reset();
	start(typed);
	// The question's row comes into view, where the end left the row
	// below it at the top.
	inView(row(0));
}
again.addEventListener("click", () => restart());
start();
// Served over HTTP(S), the page keeps its files for offline use; opened
// from a file, it has no service worker, and needs none.  A new version's
// worker, which the browser fetches at a visit, takes over from the one
// that served this page: the page says that the new version is ready,
// and opens it when it is loaded again.
if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
	const served = navigator.serviceWorker.controller !== null;
	navigator.serviceWorker.addEventListener("controllerchange", () => {
		document.getElementById("update").hidden = !served;
	});
	document.getElementById("reload").addEventListener("click", () => location.reload());
	navigator.serviceWorker.register("sw.js");
}
