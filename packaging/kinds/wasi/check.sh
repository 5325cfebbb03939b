#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the tarball of the WebAssembly program as a user of node or of
# another WASI runtime would take it: its checksum, its one top directory
# and members; its manual pages (whatis and apropos find each translation
# where a user puts it); the module: WebAssembly, importing only WASI preview 1
# calls, and only those that its runner gives it, exporting its start and
# its memory, and holding neither names nor the compiler's notes; the
# notices of what it links in; and the dialogue, started with node and the
# runner of the tarball, where its standard input was left non-blocking.
# It unpacks the tarball into the folder INSTALLED, its top directory
# named absval, where the dialogue tests start the program with node and
# the runner, from another directory.
#   check.sh build=DIR tests=TEST_BINARY installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' installed=''
named_values "$@"
required build tests installed
read_facts "$build"
tarball=$build/$package_wasi
name=${package_wasi%.tar.gz}
[ ${#emulator[@]} -gt 0 ] || fail "the build names no node to run the program with"
node=${emulator[0]}

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.tar.gz.sha256")

echo "== the members: owners, modes, paths"
LC_ALL=C sort -k 3 <<LIST | archive_holds "$tarball"
drwxr-xr-x 0/0 $name/
-rw-r--r-- 0/0 $name/CHANGELOG.md
-rw-r--r-- 0/0 $name/LICENSE
-rw-r--r-- 0/0 $name/README.md
-rw-r--r-- 0/0 $name/THIRD-PARTY-NOTICES
-rw-r--r-- 0/0 $name/absval.1
-rw-r--r-- 0/0 $name/absval.mjs
-rw-r--r-- 0/0 $name/absval.wasm
$(for lang in "${languages[@]}"; do echo "drwxr-xr-x 0/0 $name/$lang/"; echo "-rw-r--r-- 0/0 $name/$lang/absval.1"; done)
LIST
installed_folder "$installed" "$tests"
tar -xzf "$tarball" -C "$installed"
mv "$installed/$name" "$installed/absval"
top=$installed/absval
cmp -s "$top/LICENSE" "$source_dir/LICENSE" || fail "LICENSE is not the project's"
cmp -s "$top/absval.wasm" "$build/absval.wasm" || fail "absval.wasm is not the build's"
manual_pages_found "$top"

echo "== the notices of what the program holds"
"$lib/notices.sh" map="$build/absval.map" notices="$top/THIRD-PARTY-NOTICES"

echo "== the module"
# What it imports and exports and its custom sections, and the calls that
# the runner gives a program.
"$node" --input-type=module - "$top/absval.wasm" "$top/absval.mjs" "$source_dir/src/wasi/preview1.js" \
    > "$scratch/module" <<'SCRIPT'
import { readFileSync } from "node:fs";
const [file, runner, host] = process.argv.slice(2);
const module = new WebAssembly.Module(readFileSync(file));
for (const { module: from, name, kind } of WebAssembly.Module.imports(module))
	console.log(`import ${from} ${name} ${kind}`);
for (const { name, kind } of WebAssembly.Module.exports(module))
	console.log(`export ${name} ${kind}`);
for (const section of ["name", "producers", "target_features", ".debug_info"])
	if (WebAssembly.Module.customSections(module, section).length > 0)
		console.log(`section ${section}`);
// The runner's calls: it begins with the hosts' shared calls, which
// define wasiCalls.
const shared = readFileSync(host, "utf8");
if (!readFileSync(runner, "utf8").startsWith(shared))
	throw new Error(`${runner} does not begin with ${host}`);
const calls = new Function(`${shared}; return wasiCalls;`)();
for (const call of Object.keys(calls(() => null, { args: [] })))
	console.log(`gives ${call}`);
SCRIPT
cat "$scratch/module"
sed -n 's/^gives //p' "$scratch/module" > "$scratch/given"
[ -s "$scratch/given" ] || fail "absval.mjs gives the program no WASI call"
while read -r kind from call what; do
    case $kind in
    import)
        if [ "$from" != wasi_snapshot_preview1 ] || [ "$what" != function ]; then
            fail "absval.wasm imports $from $call ($what), which is no WASI preview 1 call"
        fi
        grep -qx "$call" "$scratch/given" || fail "absval.wasm imports $call, which absval.mjs does not give"
        ;;
    section) fail "absval.wasm holds the custom section $from" ;;
    esac
done < "$scratch/module"
grep -qx "export _start function" "$scratch/module" || fail "absval.wasm exports no _start, the start of a WASI command"
grep -qx "export memory memory" "$scratch/module" || fail "absval.wasm exports no memory"
echo "a WASI preview 1 command, of $(grep -c '^import' "$scratch/module") calls that the runner gives"

# The dialogue tests start it from another directory.
mkdir "$installed/elsewhere"
installed_launcher "$installed" env --chdir="$installed/elsewhere" "$node"

# A pipe that a parent or the program before it in a pipeline left
# non-blocking still waits for each line: the dialogue is the one it
# shows on a pipe that blocks.
echo "== standard input left non-blocking, with nothing there yet"
python3 - "$node" "$top/absval.mjs" > "$scratch/non-blocking" <<'SCRIPT'
import os, subprocess, sys, time
read_end, write_end = os.pipe()
os.set_blocking(read_end, False)
program = subprocess.Popen(sys.argv[1:], stdin=read_end, stdout=subprocess.PIPE)
os.close(read_end)
for typed in (b"2.5\n", b"\n"):
    time.sleep(1)
    if program.poll() is not None:
        sys.exit(f"the program ended before {typed!r} was typed")
    os.write(write_end, typed)
os.close(write_end)
out, _ = program.communicate(timeout=600)
sys.stdout.buffer.write(out)
sys.exit(program.returncode)
SCRIPT
printf '2.5\n\n' | "$node" "$top/absval.mjs" > "$scratch/blocking"
cmp "$scratch/blocking" "$scratch/non-blocking" || fail "the dialogue on a non-blocking pipe is another"
echo "the same dialogue as on a pipe that blocks"
