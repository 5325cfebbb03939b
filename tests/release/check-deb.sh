#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a distribution would take it: its checksum,
# fields, contents and owners, md5sums, lintian, the hardening of the
# program, and that the packaged program runs the dialogue, under the
# launcher words given for another architecture's program (qemu-user).
#   check-deb.sh BUILD_DIR VERSION ARCHITECTURE TEST_BINARY [LAUNCHER...]
set -euo pipefail
build=$1 version=$2 arch=$3 tests=$4
shift 4
launcher=("$@")
deb=$build/absval_${version}_${arch}.deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "== the install rules: the GNU layout, without Debian's own files"
cmake --install "$build" --prefix "$work/install"
(cd "$work/install" && find . -type f | sort) > "$work/installed"
diff -u - "$work/installed" <<'LIST' || fail "cmake --install puts in other files"
./bin/absval
./share/doc/absval/CHANGELOG.md
./share/doc/absval/LICENSE
./share/doc/absval/README.md
./share/man/man1/absval.1
LIST

echo "== the checksum"
(cd "$build" && sha256sum -c "absval_${version}_${arch}.deb.sha256")

echo "== the fields"
dpkg-deb --field "$deb" | tee "$work/control"
for field in "Package: absval" "Version: $version" "Architecture: $arch" \
             "Section: utils" "Priority: optional" "Depends: libc6 (>= " \
             "Description: console dialogue showing the absolute value of a real number"; do
    grep -qF "$field" "$work/control" || fail "the package has no $field"
done

echo "== the contents: owners, modes, paths"
dpkg-deb --contents "$deb" | awk '{ print $1, $2, $6 }' > "$work/contents"
diff -u - "$work/contents" <<'LIST' || fail "the package holds other files"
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
LIST
dpkg-deb --raw-extract "$deb" "$work/deb"
(cd "$work/deb" && md5sum --quiet -c DEBIAN/md5sums)
grep -qx "License: MIT" "$work/deb/usr/share/doc/absval/copyright" || fail "the copyright file names no MIT License"
manual=$work/deb/usr/share/man/man1/absval.1.gz
test -z "$(MAN_DISABLE_SECCOMP=1 man --warnings -l "$manual" 2>&1 >/dev/null)" ||
    fail "the manual page renders with warnings"
MAN_DISABLE_SECCOMP=1 MANWIDTH=80 man -l "$manual" > "$work/manual" 2>/dev/null
grep -q "^absval $version  " "$work/manual" || fail "the manual page does not name version $version"

echo "== lintian"
# The maintainer address is a setting until the project has a public one.
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
    --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog "$deb" 2>/dev/null | tee "$work/lintian"
test ! -s "$work/lintian" || fail "lintian reports tags"

echo "== hardening"
program=$work/deb/usr/bin/absval
hardening-check "$program" > "$work/hardening" || true # judged below, line by line
cat "$work/hardening"
# Stack clash probes are only emitted for frames larger than a page, and
# the program has none: hardening-check can only say "unknown" then.
# The control-flow marks (x86's IBT and SHSTK, arm64's BTI) are those of
# every object linked in, the C library's start-up files among them, so
# they are only there when those files carry them too (Debian 13's do,
# Debian 12's do not).  hardening-check knows only x86's marks.  On arm64
# the program's own code signs its return addresses (PAC) all the same.
cfi() {
    local cc=gcc mark="x86 feature: IBT, SHSTK"
    if [ "$arch" = arm64 ]; then
        aarch64-linux-gnu-objdump -d "$program" > "$work/code"
        grep -q paciasp "$work/code" || return 1
        readelf -n "$program" > "$work/notes"
        grep "AArch64 feature: BTI" "$work/notes" && return 0
        cc=aarch64-linux-gnu-gcc mark="AArch64 feature: BTI"
    fi
    local startup
    startup=$($cc -print-file-name=Scrt1.o)
    readelf -n "$startup" > "$work/notes"
    grep -q "$mark" "$work/notes" && return 1
    echo "(the C library's $startup has no $mark marks)"
}
while IFS= read -r line; do
    case $line in
    "$program:" | *": yes") ;;
    " Stack clash protection: unknown, no -fstack-clash-protection instructions found") ;;
    " Control flow integrity: no, not found!") cfi || fail "$line" ;;
    *) fail "$line" ;;
    esac
done < "$work/hardening"

echo "== the packaged program runs the dialogue"
words=()
for word in "${launcher[@]}"; do words+=("--launcher=$word"); done
[ ${#words[@]} -eq 0 ] || words+=(--time-scale=3)
"$tests" --program="$program" "${words[@]}" --gtest_filter='Dialogue.*:Terminal.*:Hostile.*' --gtest_brief=1
