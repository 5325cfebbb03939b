#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# The Windows program and installer signed with Authenticode, as a
# maintainer with a code-signing certificate releases them: a CA, a
# code-signing certificate and a timestamp authority made for the check,
# the Windows target's zip and MSI made with them (preset_packages.sh), and then
#   - osslsigncode verify, trusting that CA alone, passes for the zip's
#     absval.exe and for the MSI, each signed at the build's time and
#     timestamped, and fails once one byte of them is changed;
#   - two signings of one program with one key, without a timestamp, are
#     the same bytes;
#   - the zip's and the MSI's own checks pass on the signed packages: the
#     signed program runs the dialogue under Wine, and the signed MSI
#     installs and is removed.
#   authenticode.sh source=DIR work=DIR target=TARGET tests=TEST_BINARY
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' work='' target='' tests=''
named_values "$@"
required source work target tests
packaging=$(cd "$release/../../packaging" && pwd)
rm -rf "$work"
mkdir -p "$work"

echo "== a CA, a code-signing certificate and a timestamp authority of the check's own"
# Made as of 2020, so that the build's time, at which they sign, is in
# their validity.
keys=$work/keys
mkdir "$keys"
cat /etc/ssl/openssl.cnf - > "$keys/openssl.cnf" <<'EXTENSIONS'
[absval_ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[absval_code]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[absval_tsa]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EXTENSIONS
as_of_2020=(faketime "2020-01-01 00:00:00" openssl)
"${as_of_2020[@]}" req -x509 -newkey rsa:2048 -nodes -keyout "$keys/ca.key" -out "$keys/ca.pem" -days 36500 \
    -subj "/CN=absval release check CA" -extensions absval_ca -config "$keys/openssl.cnf" 2> "$scratch/openssl.log" ||
    { cat "$scratch/openssl.log"; fail "openssl made no CA"; }
serial=2
for name in code tsa; do
    if ! "${as_of_2020[@]}" req -newkey rsa:2048 -nodes -keyout "$keys/$name.key" -out "$keys/$name.csr" \
             -subj "/CN=absval release check $name" -config "$keys/openssl.cnf" 2> "$scratch/openssl.log" ||
       ! "${as_of_2020[@]}" x509 -req -in "$keys/$name.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" \
             -set_serial "$serial" -days 36500 -extfile "$keys/openssl.cnf" -extensions "absval_$name" \
             -out "$keys/$name.pem" 2>> "$scratch/openssl.log"; then
        cat "$scratch/openssl.log"
        fail "openssl made no $name certificate"
    fi
    serial=$((serial + 1))
done

echo "== the $target packages, signed"
"$release/preset_packages.sh" source="$source" tree="$work/tree" \
    pair="$target:$target-zip" pair="$target:$target-msi" \
    define="-DABSVAL_CODE_SIGNING_CERT=$keys/code.pem" define="-DABSVAL_CODE_SIGNING_KEY=$keys/code.key" \
    define="-DABSVAL_TIMESTAMP_CERT=$keys/tsa.pem" define="-DABSVAL_TIMESTAMP_KEY=$keys/tsa.key" \
    > "$work/packages.log" 2>&1 || { cat "$work/packages.log"; fail "the signed packages could not be made"; }
build=$work/tree/build/$target
read_facts "$build"
grep -q "absval.exe and its installer are signed with $keys/code.pem" "$work/packages.log" ||
    fail "the configure does not say that it signs"
mkdir "$scratch/zip"
(cd "$scratch/zip" && unzip -q "$build/$package_zip")
zipped=$(find "$scratch/zip" -name absval.exe)
[ -n "$zipped" ] || fail "$package_zip holds no absval.exe"

# Fails unless FILE's signature is the check's certificate's, of the
# build's time, timestamped, and verified with the check's CA alone.
verify() { # FILE
    local log=$scratch/verify.log status=0
    osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$1" > "$log" 2>&1 || status=$?
    [ "$status" = 0 ] || { cat "$log"; fail "osslsigncode verify fails for $1 ($status)"; }
    for line in "Signature verification: ok" "Timestamp Server Signature verification: ok" \
                "Subject: /CN=absval release check code"; do
        grep -qF "$line" "$log" || { cat "$log"; fail "$1: no \"$line\""; }
    done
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
for file in "$zipped" "$build/$package_msi"; do
    verify "$file"
    spoiled_fails "$file"
    echo "$(basename "$file"): signed, timestamped at the build's time, refused once changed"
done

echo "== one key, one signature"
for copy in a b; do
    osslsigncode remove-signature -in "$zipped" -out "$scratch/$copy.exe" > /dev/null
    cmake -DOSSLSIGNCODE="$(command -v osslsigncode)" -DFILE="$scratch/$copy.exe" -DCERT="$keys/code.pem" \
        -DKEY="$keys/code.key" -DTIME="$epoch" -P "$source/cmake/scripts/authenticode.cmake"
done
cmp "$scratch/a.exe" "$scratch/b.exe" || fail "two signings with one key differ"
echo "two signings with one key, unstamped, are the same bytes"

echo "== the packages' own checks, on the signed packages"
for kind in zip msi; do
    "$packaging/$kind/check.sh" build="$build" tests="$tests" require_all="$require_all" > "$scratch/$kind.log" 2>&1 &
    echo $! > "$scratch/$kind.pid"
done
for kind in zip msi; do
    wait "$(cat "$scratch/$kind.pid")" || { cat "$scratch/$kind.log"; fail "the $kind's check fails on the signed $kind"; }
    tail -n 1 "$scratch/$kind.log"
done
echo "signed with Authenticode: absval.exe, its zip and its MSI, which pass their checks"
