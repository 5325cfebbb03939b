#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# The Windows program and installer signed with Authenticode, as the
# publication signs them (publish.sh): a CA, a code-signing certificate
# and a timestamp authority made for the check (code-signing-keys.sh), and
# the packages of the Windows target's build that the release checks
# proved made again with them (signed_windows_packages), and then
#   - osslsigncode verify, trusting that CA alone, passes for the zip's
#     absval.exe and for the MSI, each signed at the build's time and
#     timestamped, and fails once one byte of them is changed;
#   - each signed package, its signatures set aside, is the proved one
#     (signatures-aside.py), and is not once one byte inside its signed
#     absval.exe is changed;
#   - two signings of one program with one key, without a timestamp, are
#     the same bytes.
# The signed packages stay in WORK/signed, where the zip's and the MSI's
# own checks, release checks of their own that this one is the fixture
# of, try them: the signed program runs the dialogue under Wine, and the
# signed MSI installs and is removed.
#   authenticode.sh source=DIR work=DIR build=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' work='' build=''
named_values "$@"
required source work build
rm -rf "$work"
mkdir -p "$work"

echo "== a CA, a code-signing certificate and a timestamp authority of the check's own"
keys=$work/keys
"$here/code-signing-keys.sh" dir="$keys"

read_facts "$build"
echo "== the $target packages, signed"
signed=$work/signed
signed_windows_packages "$build" "$signed" "$keys/code.pem" "$keys/code.key" "" "$keys/tsa.pem" "$keys/tsa.key"
mkdir "$scratch/zip"
(cd "$scratch/zip" && unzip -q "$signed/$package_zip")
zipped=$(find "$scratch/zip" -name absval.exe)
[ -n "$zipped" ] || fail "$package_zip holds no absval.exe"

# Fails unless FILE's signature is the check's certificate's, of the
# build's time, timestamped, and verified with the check's CA alone.
verify() { # FILE
    local log=$scratch/verify.log
    authenticode_verify "$1" "$keys/ca.pem"
    grep -qF "Subject: /CN=absval release check code" "$log" || { cat "$log"; fail "$1 is not signed by the check's certificate"; }
    grep -qE "^\s*Timestamp time: $(LC_ALL=C date -u -d "@$epoch" '+%b %e %H:%M:%S %Y') GMT$" "$log" ||
        { cat "$log"; fail "$1 is not stamped at the build's time"; }
}
# Fails unless FILE with one byte changed fails verify.
spoiled_fails() { # FILE
    local copy size status=0
    copy=$scratch/spoiled-$(basename "$1")
    cp "$1" "$copy"
    size=$(stat -c %s "$copy")
    printf 'X' | dd of="$copy" bs=1 seek=$((size / 2)) conv=notrunc status=none
    cmp -s "$1" "$copy" && fail "changing a byte of $1 changed nothing"
    osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$copy" > "$scratch/spoiled.log" 2>&1 ||
        status=$?
    [ "$status" != 0 ] || { cat "$scratch/spoiled.log"; fail "$1 with one byte changed still verifies"; }
    grep -E "MISMATCH|Signature verification: failed|Failed" "$scratch/spoiled.log" | head -n 3
}
echo "== verified with the check's CA, and refused once changed"
for file in "$zipped" "$signed/$package_msi"; do
    verify "$file"
    spoiled_fails "$file"
    echo "$(basename "$file"): signed, timestamped at the build's time, refused once changed"
done

echo "== signatures aside, the proved packages; not once a byte inside the signed program is changed"
for name in "$package_zip" "$package_msi"; do
    "$release/signatures-aside.py" "$signed/$name" "$build/$name"
done
python3 - "$signed/$package_zip" "$scratch/spoiled.zip" <<'SPOIL'
import sys, zipfile
# The same members, with one byte of absval.exe's code changed.
with zipfile.ZipFile(sys.argv[1]) as signed, zipfile.ZipFile(sys.argv[2], "w") as spoiled:
    for member in signed.infolist():
        data = signed.read(member)
        if member.filename.endswith("/absval.exe"):
            data = bytearray(data)
            data[len(data) // 3] ^= 1
        spoiled.writestr(member, bytes(data))
SPOIL
if "$release/signatures-aside.py" "$scratch/spoiled.zip" "$build/$package_zip" > "$scratch/aside.log" 2>&1; then
    cat "$scratch/aside.log"
    fail "a zip whose signed absval.exe has one byte changed is taken for the proved one"
fi
grep -F "absval.exe, its signature removed, differs from the unsigned one" "$scratch/aside.log" ||
    { cat "$scratch/aside.log"; fail "signatures-aside.py did not say that absval.exe differs"; }

echo "== one key, one signature"
for copy in a b; do
    osslsigncode remove-signature -in "$zipped" -out "$scratch/$copy.exe" > /dev/null
    cmake -DOSSLSIGNCODE="$(command -v osslsigncode)" -DFILE="$scratch/$copy.exe" -DCERT="$keys/code.pem" \
        -DKEY="$keys/code.key" -DTIME="$epoch" -P "$source/cmake/scripts/authenticode.cmake"
done
cmp "$scratch/a.exe" "$scratch/b.exe" || fail "two signings with one key differ"
echo "two signings with one key, unstamped, are the same bytes"

echo "signed with Authenticode: absval.exe, its zip and its MSI, in $signed"
