// SPDX-License-Identifier: MIT
//
// The WASI preview 1 calls that absval.wasm makes, for the two hosts it is
// shipped with: node (absval.mjs) and the web page.  A console program
// waits on a read until a line or the end of the input comes; node's own
// WASI returns at once where no input is there yet, and a browser has no
// read that waits at all.  So each host gives these calls its own input
// and output (io), and this is the part they share:
//   io.args              the program's arguments, its name first
//   io.read(fd, length)  at most length bytes: a Uint8Array, empty at the
//                        end of the input; an error number; or null where
//                        the host suspends the program until input comes
//   io.write(fd, bytes)  the count written, or minus an error number
//   io.filetype(fd)      the WASI file type of fd
// proc_exit throws a WasiExit with the status.  Any other call that the
// program imports answers ENOSYS.
"use strict";

class WasiExit extends Error {
	constructor(status) {
		super(`exit status ${status}`);
		this.status = status;
	}
}

const WASI_ERRNO = { SUCCESS: 0, BADF: 8, FBIG: 22, IO: 29, NOSYS: 52, PIPE: 64, SPIPE: 70 };
const WASI_FILETYPE = { UNKNOWN: 0, BLOCK_DEVICE: 1, CHARACTER_DEVICE: 2, DIRECTORY: 3,
	REGULAR_FILE: 4, SOCKET_STREAM: 6 };

// The calls, on the memory that memory() returns once the program is
// instantiated.
function wasiCalls(memory, io) {
	const view = () => new DataView(memory().buffer);
	const bytes = () => new Uint8Array(memory().buffer);
	const args = io.args.map((arg) => new TextEncoder().encode(`${arg}\0`));
	// Each buffer of an iovec array, as [address, length].
	const buffers = (iovs, count) => Array.from({ length: count }, (_, i) =>
		[view().getUint32(iovs + 8 * i, true), view().getUint32(iovs + 8 * i + 4, true)]);

	return {
		args_sizes_get(argc, size) {
			view().setUint32(argc, args.length, true);
			view().setUint32(size, args.reduce((sum, arg) => sum + arg.length, 0), true);
			return WASI_ERRNO.SUCCESS;
		},
		args_get(argv, buffer) {
			for (const [i, arg] of args.entries()) {
				view().setUint32(argv + 4 * i, buffer, true);
				bytes().set(arg, buffer);
				buffer += arg.length;
			}
			return WASI_ERRNO.SUCCESS;
		},
		fd_fdstat_get(fd, stat) {
			const type = io.filetype(fd);
			if (type === null)
				return WASI_ERRNO.BADF;
			// A terminal cannot seek or tell, which is how the C library
			// knows it for one (isatty) and flushes each line to it.
			const rights = type === WASI_FILETYPE.CHARACTER_DEVICE ? 0x42n : 0x1fffffffn;
			view().setUint8(stat, type);
			view().setUint16(stat + 2, 0, true);
			view().setBigUint64(stat + 8, rights, true);
			view().setBigUint64(stat + 16, rights, true);
			return WASI_ERRNO.SUCCESS;
		},
		fd_read(fd, iovs, count, nread) {
			const wanted = buffers(iovs, count);
			const data = io.read(fd, wanted.reduce((sum, [, length]) => sum + length, 0));
			if (data === null)
				return WASI_ERRNO.SUCCESS;
			if (typeof data === "number")
				return data;
			let done = 0;
			for (const [address, length] of wanted) {
				const part = data.subarray(done, done + length);
				bytes().set(part, address);
				done += part.length;
			}
			view().setUint32(nread, done, true);
			return WASI_ERRNO.SUCCESS;
		},
		fd_write(fd, iovs, count, nwritten) {
			let done = 0;
			for (const [address, length] of buffers(iovs, count)) {
				const written = io.write(fd, bytes().slice(address, address + length));
				if (written < 0 && done === 0)
					return -written;
				if (written < 0)
					break;
				done += written;
				if (written < length)
					break;
			}
			view().setUint32(nwritten, done, true);
			return WASI_ERRNO.SUCCESS;
		},
		// Standard input, output and error are streams.
		fd_seek: () => WASI_ERRNO.SPIPE,
		fd_close: () => WASI_ERRNO.SUCCESS,
		proc_exit(status) {
			throw new WasiExit(status);
		},
	};
}

// The import object for <module>, a WebAssembly.Module.
function wasiImports(module, memory, io) {
	const calls = wasiCalls(memory, io);
	const imports = {};
	for (const { module: name, name: call, kind } of WebAssembly.Module.imports(module)) {
		if (kind !== "function")
			continue;
		imports[name] ??= {};
		imports[name][call] = (name === "wasi_snapshot_preview1" && calls[call]) || (() => WASI_ERRNO.NOSYS);
	}
	return imports;
}
