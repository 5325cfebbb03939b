#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the Windows zip as a Windows user would take it: its checksum, its
# members, text files with CR LF line ends, the manual as plain text, and
# the stripped exe with its header, manifest and version resource.
#   check-zip.sh BUILD_DIR VERSION TESTS_DIR OBJDUMP WINDRES
set -euo pipefail
build=$1 version=$2 tests=$3 objdump=$4 windres=$5
zip=$build/absval-${version}-win32.zip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "== the checksum"
(cd "$build" && sha256sum -c "absval-${version}-win32.zip.sha256")

echo "== the members, in this order"
unzip -Z1 "$zip" > "$work/members"
diff -u - "$work/members" <<'LIST' || fail "the zip holds other files"
CHANGELOG.txt
LICENSE.txt
README.txt
absval.exe
absval.txt
LIST
unzip -q "$zip" -d "$work/zip"

echo "== text files with CR LF line ends"
for text in CHANGELOG.txt LICENSE.txt README.txt absval.txt; do
    file=$work/zip/$text
    lines=$(wc -l < "$file")
    crlf=$(grep -c $'\r$' "$file" || true)
    [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
grep -q "^MIT License" "$work/zip/LICENSE.txt" || fail "LICENSE.txt is not the MIT License"
# The manual page as plain text: its sections, no troff, no overstriking.
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES; do
    grep -q "^$section"$'\r$' "$work/zip/absval.txt" || fail "absval.txt has no $section"
done
if LC_ALL=C grep -q $'[\b\033]\\|^\\.[A-Z][a-z] ' "$work/zip/absval.txt"; then
    fail "absval.txt holds troff requests or terminal control characters"
fi

echo "== the exe"
exe=$work/zip/absval.exe
file "$exe" | grep -q "PE32 executable (console) Intel 80386" || fail "$(file "$exe")"
size=$(stat -c %s "$exe")
echo "absval.exe: $size bytes"
[ "$size" -le 102400 ] || fail "absval.exe is larger than 100 KB"
"$objdump" -t "$exe" | grep -q "no symbols" || fail "absval.exe is not stripped"
cmake -DOBJDUMP="$objdump" -DFILE="$exe" "-DALLOWED=^(KERNEL32|msvcrt)\\.dll$" -P "$tests/imports.cmake"
cmake -DOBJDUMP="$objdump" -DWINDRES="$windres" -DFILE="$exe" -DVERSION="$version" -P "$tests/exe.cmake"
