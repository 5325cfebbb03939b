// SPDX-License-Identifier: MIT
// absval under node: `node absval.mjs`, with absval.wasm beside it.
// Input is read as a console program reads it: a read waits until there
// is input or its end, also where node or the program before it in a
// pipeline left standard input non-blocking; output is written whole.
import { fstatSync, readFileSync, readSync, writeSync } from "node:fs";

const pause = new Int32Array(new SharedArrayBuffer(4));
// Waits a moment, without a busy loop, where a non-blocking descriptor has
// no data or no room yet.
const later = () => Atomics.wait(pause, 0, 0, 10);
const errors = { EBADF: WASI_ERRNO.BADF, EPIPE: WASI_ERRNO.PIPE, EFBIG: WASI_ERRNO.FBIG };
const errno = (error) => errors[error.code] ?? WASI_ERRNO.IO;

const io = {
	args: ["absval", ...process.argv.slice(2)],
	read(fd, length) {
		const buffer = new Uint8Array(length);
		for (;;) {
			try {
				return buffer.subarray(0, readSync(fd, buffer, 0, length, null));
			} catch (error) {
				if (error.code !== "EAGAIN")
					return errno(error);
				later();
			}
		}
	},
	write(fd, bytes) {
		let done = 0;
		while (done < bytes.length) {
			try {
				done += writeSync(fd, bytes, done, bytes.length - done);
			} catch (error) {
				if (error.code !== "EAGAIN")
					return done > 0 ? done : -errno(error);
				later();
			}
		}
		return done;
	},
	filetype(fd) {
		let stat;
		try {
			stat = fstatSync(fd);
		} catch {
			return null;
		}
		if (stat.isCharacterDevice())
			return WASI_FILETYPE.CHARACTER_DEVICE;
		if (stat.isFile())
			return WASI_FILETYPE.REGULAR_FILE;
		if (stat.isDirectory())
			return WASI_FILETYPE.DIRECTORY;
		if (stat.isBlockDevice())
			return WASI_FILETYPE.BLOCK_DEVICE;
		return stat.isSocket() ? WASI_FILETYPE.SOCKET_STREAM : WASI_FILETYPE.UNKNOWN;
	},
};

// A write past the file size limit fails as a write, as the native
// program's does, instead of ending node.
process.on("SIGXFSZ", () => {});

const module = new WebAssembly.Module(readFileSync(new URL("absval.wasm", import.meta.url)));
let instance;
instance = new WebAssembly.Instance(module, wasiImports(module, () => instance.exports.memory, io));
try {
	instance.exports._start();
	process.exitCode = 0;
} catch (error) {
	if (!(error instanceof WasiExit))
		throw error;
	process.exitCode = error.status;
}
