#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the Debian package of a build as a distribution would take it:
# the install rules, its checksum, fields, contents and owners, md5sums,
# the manual pages (and that whatis and apropos find each translation),
# lintian and the hardening of the program; it unpacks
# the package into the folder INSTALLED, where the dialogue tests run the
# packaged program, another architecture's under its emulator
# (qemu-user).  What it knows of the build are the build's facts.
#   check.sh build=DIR tests=TEST_BINARY installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' installed=''
named_values "$@"
required build tests installed
read_facts "$build"
arch=$deb_architecture
deb=$build/$package_deb
echo "$deb: $arch"

echo "== the install rules: the GNU layout, without Debian's own files"
cmake --install "$build" --prefix "$scratch/install"
(cd "$scratch/install" && find . -type f | sort) > "$scratch/installed"
sort <<LIST | diff -u - "$scratch/installed" || fail "cmake --install puts in other files"
./bin/absval
./share/doc/absval/CHANGELOG.md
./share/doc/absval/README.md
./share/licenses/absval/LICENSE
./share/man/man1/absval.1
$(for lang in "${languages[@]}"; do echo "./share/man/$lang/man1/absval.1"; done)
LIST

echo "== the checksum"
(cd "$build" && sha256sum -c "$package_deb.sha256")

echo "== the fields"
dpkg-deb --field "$deb" | tee "$scratch/control"
for field in "Package: absval" "Version: $version" "Architecture: $arch" \
             "Section: utils" "Priority: optional" "Depends: libc6 (>= " \
             "Description: console dialogue showing the absolute value of a real number"; do
    grep -qF "$field" "$scratch/control" || fail "the package has no $field"
done

echo "== the contents: owners, modes, paths"
LC_ALL=C sort -k 3 <<LIST | archive_holds "$deb"
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/absval
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/absval/
-rw-r--r-- root/root ./usr/share/doc/absval/CHANGELOG.md.gz
-rw-r--r-- root/root ./usr/share/doc/absval/README.md.gz
-rw-r--r-- root/root ./usr/share/doc/absval/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/absval/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/absval.1.gz
$(for lang in "${languages[@]}"; do
    echo "drwxr-xr-x root/root ./usr/share/man/$lang/"
    echo "drwxr-xr-x root/root ./usr/share/man/$lang/man1/"
    echo "-rw-r--r-- root/root ./usr/share/man/$lang/man1/absval.1.gz"
done)
LIST
installed_folder "$installed" "$tests"
dpkg-deb --raw-extract "$deb" "$installed/root"
(cd "$installed/root" && md5sum --quiet -c DEBIAN/md5sums)
grep -qx "License: MIT" "$installed/root/usr/share/doc/absval/copyright" || fail "the copyright file names no MIT License"

echo "== the manual pages, in English and in each language"
for manual in man1 "${languages[@]/%//man1}"; do
    manual=$installed/root/usr/share/man/$manual/absval.1.gz
    MAN_DISABLE_SECCOMP=1 MANWIDTH=80 man --warnings -l "$manual" > "$scratch/manual" 2> "$scratch/man-warnings"
    test ! -s "$scratch/man-warnings" || fail "$manual renders with warnings: $(cat "$scratch/man-warnings")"
    grep -q "^absval $version  " "$scratch/manual" || fail "$manual does not name version $version"
done
# man finds a language's page where its speaker's locale asks for it (in
# the directories of MANPATH: man -M looks for no translation): the
# locale that the language declares, its NAME as po/LANG.po translates it.
for i in "${!languages[@]}"; do
    locale=${language_locales[i]} name=$(translation "${languages[i]}" NAME)
    LANG=$locale LC_ALL=$locale MAN_DISABLE_SECCOMP=1 MANWIDTH=80 MANPATH=$installed/root/usr/share/man \
        man absval > "$scratch/translated" 2> "$scratch/man-translated.log" ||
        fail "man absval in the locale $locale failed: $(cat "$scratch/man-translated.log")"
    grep -qxF "$name" "$scratch/translated" ||
        fail "man absval in the locale $locale does not show the page of ${languages[i]}"
done
LANG=C.UTF-8 LC_ALL=C.UTF-8 MAN_DISABLE_SECCOMP=1 MANPATH=$installed/root/usr/share/man man absval > "$scratch/english"
grep -qx "NAME" "$scratch/english" || fail "man absval in another locale does not show the English page"
manual_pages_found "$installed/root/usr/share/man"

echo "== lintian"
# The maintainer address is a setting until the project has a public one.
status=0
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
    --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog "$deb" > "$scratch/lintian.all" 2>&1 ||
    status=$?
# All it says, but that it runs as root.
grep -vxF "running with root privileges is not recommended!" "$scratch/lintian.all" > "$scratch/lintian" || true
cat "$scratch/lintian"
test ! -s "$scratch/lintian" || fail "lintian reports these"
[ "$status" = 0 ] || fail "lintian failed (status $status)"

echo "== hardening"
program=$installed/root/usr/bin/absval
# Judged line by line below: its exit status says only that a line is not "yes".
status=0
hardening-check "$program" > "$scratch/hardening" || status=$?
cat "$scratch/hardening"
[ "$status" -le 1 ] || fail "hardening-check failed ($status)"
grep -qxF "$program:" "$scratch/hardening" || fail "hardening-check did not read $program"
unmarked='' unfortified=''
while IFS= read -r line; do
    case $line in
    "$program:" | *": yes") ;;
    # Stack clash probes are only emitted for frames larger than a page,
    # and the program has none: hardening-check can only say "unknown".
    " Stack clash protection: unknown, no -fstack-clash-protection instructions found") ;;
    # Judged below, from the start-up files and the program's code.
    " Control flow integrity: no, not found!") unmarked=yes ;;
    # glibc calls poll itself, not __poll_chk, where the compiler proves
    # the array in bounds, as the program's one struct pollfd is: judged
    # below, from the functions that hardening-check finds unprotected.
    " Fortify Source functions: yes (some protected functions found)") unfortified=yes ;;
    *) fail "$line" ;;
    esac
done < "$scratch/hardening"
if [ -n "$unfortified" ]; then
    hardening-check --verbose "$program" > "$scratch/hardening-verbose" || true
    sed -n 's/^[[:space:]]*unprotected: //p' "$scratch/hardening-verbose" > "$scratch/unprotected"
    [ "$(cat "$scratch/unprotected")" = poll ] ||
        fail "functions that the program calls unfortified: $(cat "$scratch/unprotected"), not poll alone"
fi
# The control-flow marks (x86's IBT and SHSTK, arm64's BTI) are those of
# every object linked in, the C library's start-up files among them, so
# they are only there when those files carry them too (Debian 13's do,
# Debian 12's do not).  hardening-check knows only x86's marks: on arm64
# the program's own code must sign its return addresses (PAC) all the same.
if [ -n "$unmarked" ]; then
    mark="x86 feature: IBT, SHSTK"
    if [ "$arch" = arm64 ]; then
        mark="AArch64 feature: BTI"
        "$objdump" -d "$program" > "$scratch/code"
        grep -q paciasp "$scratch/code" || fail "the program does not sign its return addresses"
        "$readelf" -n "$program" > "$scratch/program-notes"
        if grep -qF "$mark" "$scratch/program-notes"; then unmarked=; fi
    fi
fi
if [ -n "$unmarked" ]; then
    startup=$("$cxx" -print-file-name=Scrt1.o)
    "$readelf" -n "$startup" > "$scratch/startup-notes"
    if grep -qF "$mark" "$scratch/startup-notes"; then
        fail "Control flow integrity: no, though $startup has $mark marks"
    fi
    echo "(the C library's $startup has no $mark marks)"
fi

installed_launcher "$installed" "${emulator[@]}"
