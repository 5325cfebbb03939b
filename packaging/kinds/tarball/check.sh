#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the tarball of a static build as a user of any Linux would take
# it: its checksum, its one top directory and members, its manual pages
# (whatis and apropos find each translation where a user puts it), and
# the program:
# for the processor, word size and byte order of the compiler's C library,
# compiled against the headers of the C library it links, no program
# interpreter,
# no library needed, linked as the target says (static-pie:
# position-independent, relocations bound at start-up; static: at a fixed
# address), stack protector, read-only relocations, stripped; the notices
# of what it links in, and the source of its C library beside the
# tarball.  The program is put alone into an empty root in the folder
# INSTALLED, where the dialogue tests start it with chroot (another
# processor's program under the emulator's static build, the one other
# file there).
#   check.sh build=DIR tests=TEST_BINARY installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' installed=''
named_values "$@"
required build tests installed
read_facts "$build"
tarball=$build/$package_tarball
name=${package_tarball%.tar.gz}

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.tar.gz.sha256")

echo "== the members: owners, modes, paths"
LC_ALL=C sort -k 3 <<LIST | archive_holds "$tarball"
drwxr-xr-x 0/0 $name/
-rw-r--r-- 0/0 $name/CHANGELOG.md
-rw-r--r-- 0/0 $name/LICENSE
-rw-r--r-- 0/0 $name/README.md
-rw-r--r-- 0/0 $name/THIRD-PARTY-NOTICES
-rwxr-xr-x 0/0 $name/absval
-rw-r--r-- 0/0 $name/absval.1
$(for lang in "${languages[@]}"; do echo "drwxr-xr-x 0/0 $name/$lang/"; echo "-rw-r--r-- 0/0 $name/$lang/absval.1"; done)
LIST
tar -xzf "$tarball" -C "$scratch"
program=$scratch/$name/absval
cmp -s "$scratch/$name/LICENSE" "$source_dir/LICENSE" || fail "LICENSE is not the project's"
manual_pages_found "$scratch/$name"

echo "== the notices of what the program holds, and the C library's source"
"$lib/notices.sh" map="$build/absval.map" notices="$scratch/$name/THIRD-PARTY-NOTICES" sources="$build"

echo "== the program"
"$readelf" -hldSW "$program" > "$scratch/elf"
# The processor, word size and byte order are those of the C library
# that the compiler links: readelf's Machine alone says PowerPC64 for
# both byte orders of POWER.
"$readelf" -h "$("$cxx" -print-file-name=crt1.o)" > "$scratch/crt1"
machine=
for field in Class Data Machine; do
    value=$(sed -n "s/^ *$field: *//p" "$scratch/crt1")
    [ -n "$value" ] || fail "$cxx names no C library start file, crt1.o, to read its $field from"
    grep -qxE " +$field: +$value" "$scratch/elf" || fail "not a program of $field $value ($processor)"
    machine="${machine:+$machine, }$value"
done

# Compiled against the headers of the C library it links: where that is
# Debian's multiarch one, every header of the C library comes from
# /usr/include, none from the cross toolchain's own (/usr/TRIPLET/include,
# beside its C++ library's in /usr/TRIPLET/include/c++).
depfile=$build/CMakeFiles/absval.dir/src/main.cpp.o.d
[ -s "$depfile" ] || fail "the build has no list of the headers main.cpp was compiled with ($depfile)"
sed -e 's/\\$//' "$depfile" | tr -s ' ' '\n' > "$scratch/headers"
stdio=$(grep -E '/stdio\.h$' "$scratch/headers" | head -n 1) || true
[ -n "$stdio" ] || fail "$depfile names no stdio.h"
if [ -n "$c_library_dir" ]; then
    [ "$stdio" = /usr/include/stdio.h ] || fail "compiled against $stdio, not the headers of $c_library_dir"
    triplet=$(basename "$c_library_dir")
    if grep -E "^/usr/$triplet/include/" "$scratch/headers" | grep -v "^/usr/$triplet/include/c++/"; then
        fail "compiled with the cross toolchain's headers as well as those of $c_library_dir"
    fi
fi
echo "the C library's headers: $stdio"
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

echo "== the program alone in an empty root"
installed_folder "$installed" "$tests"
root=$installed/root
mkdir "$root"
cp "$program" "$root/absval"
chroot=$(command -v chroot)
words=("$chroot" "$root")
if [ ${#emulator[@]} -gt 0 ]; then
    # The emulator, run in the root, must be a static program too.
    static=$(command -v "$(basename "${emulator[0]}")-static") ||
        fail "no static build of ${emulator[0]} (qemu-user-static) to run the program in an empty root"
    cp "$static" "$root/emulator"
    words+=(/emulator)
fi
ls -A "$root"
[ "$(id -u)" = 0 ] || words=(unshare --user --map-root-user "${words[@]}")
installed_launcher "$installed" "${words[@]}"
