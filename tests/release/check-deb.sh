#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a distribution would take it: its checksum,
# fields, contents and owners, md5sums, lintian, the hardening of the
# program, and that the packaged program runs the dialogue.
#   check-deb.sh BUILD_DIR TEST_BINARY
set -euo pipefail
build=$1 tests=$2
deb=$build/absval_1.0.0.0_amd64.deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "== the install rules"
cmake --install "$build" --prefix "$work/install"
(cd "$work/install" && find . -type f | sort) > "$work/installed"
diff -u - "$work/installed" <<'LIST' || fail "cmake --install puts in other files"
./bin/absval
./share/doc/absval/CHANGELOG.md.gz
./share/doc/absval/README.md.gz
./share/doc/absval/changelog.gz
./share/doc/absval/copyright
./share/man/man1/absval.1.gz
LIST

echo "== the checksum"
(cd "$build" && sha256sum -c absval_1.0.0.0_amd64.deb.sha256)

echo "== the fields"
dpkg-deb --field "$deb" | tee "$work/control"
for field in "Package: absval" "Version: 1.0.0.0" "Architecture: amd64" \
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
test -z "$(man --warnings -l "$work/deb/usr/share/man/man1/absval.1.gz" 2>&1 >/dev/null)" ||
    fail "the manual page renders with warnings"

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
# The control-flow marks are those of every object linked in, the C
# library's start-up files among them, so they are only there when those
# files carry them too (Debian 13's do, Debian 12's do not).
startup=$(gcc -print-file-name=Scrt1.o)
cet=no
readelf -n "$startup" | grep -q "x86 feature: IBT, SHSTK" && cet=yes
while IFS= read -r line; do
    case $line in
    "$program:" | *": yes") ;;
    " Stack clash protection: unknown, no -fstack-clash-protection instructions found") ;;
    " Control flow integrity: no, not found!")
        [ $cet = no ] || fail "$line"
        echo "(the C library's $startup has no IBT and SHSTK marks)" ;;
    *) fail "$line" ;;
    esac
done < "$work/hardening"

echo "== the packaged program runs the dialogue"
"$tests" --program="$program" --gtest_filter='Dialogue.*:Terminal.*:Hostile.*' --gtest_brief=1
