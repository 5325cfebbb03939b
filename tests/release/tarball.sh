#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the tarball of a static build as a user of any Linux would take
# it: its checksum, its one top directory and members, and the program:
# for the processor of the compiler's C library, no program interpreter,
# no library needed, linked as the target says (static-pie:
# position-independent, relocations bound at start-up; static: at a fixed
# address), stack protector, read-only relocations, stripped; and that it runs the dialogue in an empty root, where the
# dialogue tests start it with chroot (another processor's program under
# the emulator's static build, the one other file there); the notices of
# what it links in, and the source of its C library beside the tarball.
#   tarball.sh build=DIR version=V tests=TEST_BINARY processor=P linking=static-pie|static
#              cxx=CXX readelf=READELF objdump=OBJDUMP [launcher=WORD...]
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
build='' version='' tests='' processor='' linking='' cxx='' readelf='' objdump='' launcher=()
named_values "$@"
required build version tests processor linking cxx readelf objdump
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
"$here/notices.sh" map="$build/absval.map" notices="$scratch/$name/THIRD-PARTY-NOTICES" sources="$build"

echo "== the program"
"$readelf" -hldSW "$program" > "$scratch/elf"
# The processor is the one whose C library the compiler links.
machine=$("$readelf" -h "$("$cxx" -print-file-name=crt1.o)" | sed -n 's/^ *Machine: *//p')
[ -n "$machine" ] || fail "$cxx names no C library start file, crt1.o, to read the processor from"
grep -qxE " +Machine: +$machine" "$scratch/elf" || fail "not a program for $machine ($processor)"
if grep -q "INTERP" "$scratch/elf"; then fail "it names a program interpreter"; fi
if grep -q "(NEEDED)" "$scratch/elf"; then fail "it needs a shared library"; fi
grep -q "GNU_RELRO" "$scratch/elf" || fail "no read-only relocations (GNU_RELRO)"
case $linking in
static-pie)
    grep -qE "^ +Type: +DYN " "$scratch/elf" || fail "not position-independent"
    grep -qE "\(FLAGS\) +BIND_NOW" "$scratch/elf" || fail "relocations are not bound at start-up (BIND_NOW)"
    ;;
static)
    # A C library without static-pie: a program at a fixed address, with
    # no dynamic section.
    grep -qE "^ +Type: +EXEC " "$scratch/elf" || fail "not a program at a fixed address"
    if grep -q "Dynamic section" "$scratch/elf"; then fail "a static program with a dynamic section"; fi
    ;;
*) fail "linking is static-pie or static, not $linking" ;;
esac
if grep -q " \.symtab " "$scratch/elf"; then fail "the program is not stripped"; fi
# The stack protector of the program's own code, in the build tree's
# program, which still has its symbols: main checks its canary.
"$objdump" -d --disassemble=main "$build/absval" > "$scratch/main"
grep -q "__stack_chk_fail" "$scratch/main" || fail "main has no stack protector"
echo "$linking for $machine, stack protector, GNU_RELRO, stripped"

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
