// SPDX-License-Identifier: MIT
//
// Runs absval.wasm under a WASI host that absval did not write,
// @bjorn3/browser_wasi_shim from npm, so that the dialogue suite holds
// the module to a second implementation of WASI preview 1 beside the
// runner it ships with.  The host's file descriptors are its own Fd
// objects: standard input is read as a console program reads it (a read
// waits until there is input or its end, also where the descriptor was
// left non-blocking), and a write goes to standard output whole, or
// fails with the host's error and the program goes on.
//   node wasi-shim.mjs SHIM_FOLDER absval.wasm [ARG...]
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [folder, module, ...args] = process.argv.slice(2);
const { WASI, Fd, wasi } = await import(pathToFileURL(path.join(folder, "dist", "index.js")).href);
const pause = new Int32Array(new SharedArrayBuffer(4));

class Input extends Fd {
	fd_read(size) {
		const buffer = new Uint8Array(size);
		for (;;) {
			try {
				const got = fs.readSync(0, buffer, 0, size, null);
				return { ret: wasi.ERRNO_SUCCESS, data: buffer.subarray(0, got) };
			} catch (error) {
				if (error.code !== "EAGAIN")
					return { ret: wasi.ERRNO_IO, data: new Uint8Array() };
				Atomics.wait(pause, 0, 0, 10);
			}
		}
	}
}

class Output extends Fd {
	constructor(fd) {
		super();
		this.fd = fd;
	}
	fd_write(data) {
		let written = 0;
		while (written < data.length) {
			try {
				written += fs.writeSync(this.fd, data, written);
			} catch (error) {
				if (error.code === "EAGAIN") {
					Atomics.wait(pause, 0, 0, 10);
					continue;
				}
				return { ret: error.code === "EPIPE" ? wasi.ERRNO_PIPE : wasi.ERRNO_IO, nwritten: written };
			}
		}
		return { ret: wasi.ERRNO_SUCCESS, nwritten: written };
	}
}

// A write past the file size limit fails; node is not ended by its signal.
process.on("SIGXFSZ", () => {});
const host = new WASI(["absval", ...args], [], [new Input(), new Output(1), new Output(2)], { debug: false });
const instance = await WebAssembly.instantiate(new WebAssembly.Module(fs.readFileSync(module)),
	{ wasi_snapshot_preview1: host.wasiImport });
process.exitCode = host.start(instance);
