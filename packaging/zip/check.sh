#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the Windows zip of a build as a Windows user would take it: its
# checksum, its members in one folder, text files with CR LF line ends, a
# README for Windows users, the manual as plain text, and the stripped exe with its header, the DLLs it imports,
# its manifest and its version resource; the notices of what it links in.
#   check.sh build=DIR tests=TEST_BINARY
# shellcheck source=../../tests/release/common.sh
source "$(dirname "$0")/../../tests/release/common.sh"
build='' tests=''
named_values "$@"
required build tests
read_facts "$build"
name=$package_zip
top=${name%.zip}
zip=$build/$name

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.sha256")

echo "== the members, in this order, in one folder"
unzip -Z1 "$zip" > "$scratch/members"
diff -u - "$scratch/members" <<LIST || fail "the zip holds other files"
$top/
$top/CHANGELOG.txt
$top/LICENSE.txt
$top/README.txt
$top/THIRD-PARTY-NOTICES.txt
$top/absval.exe
$top/absval.txt
LIST
unzip -q "$zip" -d "$scratch/unpacked"
ln -s "$scratch/unpacked/$top" "$scratch/zip"

echo "== text files with CR LF line ends"
for text in CHANGELOG.txt LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt absval.txt; do
    file=$scratch/zip/$text
    lines=$(wc -l < "$file")
    crlf=$(grep -c $'\r$' "$file") || fail "$text has no CR LF line end"
    if [ "$lines" -eq 0 ] || [ "$lines" != "$crlf" ]; then fail "$text: $crlf of $lines lines end in CR LF"; fi
done
grep -q "^MIT License" "$scratch/zip/LICENSE.txt" || fail "LICENSE.txt is not the MIT License"
# The README is for Windows users: the version, the dialogue, how to start
# and check it; nothing of building or of Linux packages.
for line in "absval $version for Windows" "C:\\absval> absval.exe" " geef de waarde van een reeel getal " \
            "certutil -hashfile $name SHA256" "$top.msi"; do
    grep -qF -- "$line" "$scratch/zip/README.txt" || fail "README.txt has no \"$line\""
done
if grep -nwE "apt|apt-get|dpkg|cmake|rpm|sudo" "$scratch/zip/README.txt"; then
    fail "README.txt speaks of Linux or of building"
fi
# The manual page as plain text: its sections, no troff, no overstriking.
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES; do
    grep -q "^$section"$'\r$' "$scratch/zip/absval.txt" || fail "absval.txt has no $section"
done
if LC_ALL=C grep -q $'[\b\033]\\|^\\.[A-Z][a-z] ' "$scratch/zip/absval.txt"; then
    fail "absval.txt holds troff requests or terminal control characters"
fi

echo "== the notices of what the exe holds"
"$release/notices.sh" map="$build/absval.map" notices="$scratch/zip/THIRD-PARTY-NOTICES.txt"

echo "== the exe"
exe=$scratch/zip/absval.exe
file "$exe" > "$scratch/file"
grep -qF "$pe_kind" "$scratch/file" || fail "not a $pe_kind: $(cat "$scratch/file")"
size=$(stat -c %s "$exe")
echo "absval.exe: $size bytes"
[ "$size" -le 102400 ] || fail "absval.exe is larger than 100 KB"
"$objdump" -t "$exe" > "$scratch/symbols"
grep -q "no symbols" "$scratch/symbols" || fail "absval.exe is not stripped"
cmake -DOBJDUMP="$objdump" -DFILE="$exe" "-DALLOWED=$imports_allowed" "-DFORBIDDEN_SYMBOLS=$forbidden_symbols" \
    -P "$source_dir/tests/imports.cmake"
cmake -DOBJDUMP="$objdump" -DWINDRES="$windres" -DFILE="$exe" -DVERSION="$version" \
    -DARCHITECTURE="$manifest_architecture" -P "$source_dir/tests/exe.cmake"
