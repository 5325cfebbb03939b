#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the tarball of a static build as a user of any Linux would take
# it: its checksum, its one top directory and members, and the program:
# static-pie (position-independent, no program interpreter, no library
# needed), stack protector, read-only relocations bound at start-up,
# stripped; and that it runs the dialogue in an empty root, where the
# dialogue tests start it with chroot (another processor's program under
# the emulator's static build, the one other file there); the notices of
# what it links in, and the source of its C library beside the tarball.
#   static.sh BUILD_DIR VERSION TEST_BINARY PROCESSOR READELF OBJDUMP [LAUNCHER...]
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
build=$1 version=$2 tests=$3 processor=$4 readelf=$5 objdump=$6
shift 6
launcher=("$@")
name=absval-$version-linux-$processor
tarball=$build/$name.tar.gz

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.tar.gz.sha256")

echo "== the members: owners, modes, paths"
tar -tvzf "$tarball" > "$scratch/listing"
awk '{ print $1, $2, $6 }' "$scratch/listing" > "$scratch/members"
diff -u - "$scratch/members" <<LIST || fail "the tarball holds other files"
drwxr-xr-x 0/0 $name/
-rw-r--r-- 0/0 $name/CHANGELOG.md
-rw-r--r-- 0/0 $name/LICENSE
-rw-r--r-- 0/0 $name/README.md
-rw-r--r-- 0/0 $name/THIRD-PARTY-NOTICES
-rwxr-xr-x 0/0 $name/absval
-rw-r--r-- 0/0 $name/absval.1
LIST
tar -xzf "$tarball" -C "$scratch"
program=$scratch/$name/absval
cmp -s "$scratch/$name/LICENSE" "$build/../../LICENSE" || fail "LICENSE is not the project's"

echo "== the notices of what the program holds, and the C library's source"
"$here/notices.sh" "$build/absval.map" "$scratch/$name/THIRD-PARTY-NOTICES" "$build"

echo "== the program"
"$readelf" -hldSW "$program" > "$scratch/elf"
case $processor in
x86_64) machine="Advanced Micro Devices X86-64" ;;
aarch64) machine="AArch64" ;;
*) fail "no ELF machine known for the processor $processor" ;;
esac
grep -qE "^ +Machine: +$machine\$" "$scratch/elf" || fail "not a program for $processor"
grep -qE "^ +Type: +DYN " "$scratch/elf" || fail "not position-independent"
if grep -q "INTERP" "$scratch/elf"; then fail "it names a program interpreter"; fi
if grep -q "(NEEDED)" "$scratch/elf"; then fail "it needs a shared library"; fi
grep -q "GNU_RELRO" "$scratch/elf" || fail "no read-only relocations (GNU_RELRO)"
grep -qE "\(FLAGS\) +BIND_NOW" "$scratch/elf" || fail "relocations are not bound at start-up (BIND_NOW)"
if grep -q " \.symtab " "$scratch/elf"; then fail "the program is not stripped"; fi
# The stack protector of the program's own code, in the build tree's
# program, which still has its symbols: main checks its canary.
"$objdump" -d --disassemble=main "$build/absval" > "$scratch/main"
grep -q "__stack_chk_fail" "$scratch/main" || fail "main has no stack protector"
echo "static-pie for $processor, stack protector, GNU_RELRO, BIND_NOW, stripped"

echo "== the dialogue in an empty root"
root=$scratch/root
mkdir "$root"
cp "$program" "$root/absval"
chroot=$(command -v chroot)
words=("--launcher=$chroot" "--launcher=$root")
if [ ${#launcher[@]} -gt 0 ]; then
    # The emulator, run in the root, must be a static program too.
    emulator=$(command -v "$(basename "${launcher[0]}")-static") ||
        fail "no static build of ${launcher[0]} (qemu-user-static) to run the program in an empty root"
    cp "$emulator" "$root/emulator"
    words+=(--launcher=/emulator)
fi
ls -A "$root"
[ "$(id -u)" = 0 ] || words=(--launcher=unshare --launcher=--user --launcher=--map-root-user "${words[@]}")
dialogue_tests "$tests" 'Dialogue.*:Terminal.*:Hostile.*' --program=/absval "${words[@]}"
