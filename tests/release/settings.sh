#!/bin/bash
# SPDX-License-Identifier: MIT
# The publication's settings are checked when they are given
# (cmake/scripts/release-settings.cmake): each row of the table is a set
# of settings and the line that refuses them, naming the option to set,
# or nothing where the publication can be made.  The last release's
# folders are made here with the version they list, and the signing key
# in a gpg home of the check's own.  Then the configure of a tree with
# the release checks, from SOURCE, refuses a certificate without its
# key in the same words, before it writes a build system.
#   settings.sh source=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source=''
named_values "$@"
required source
script=$source/cmake/scripts/release-settings.cmake

key=
gnupg_of_its_own "absval settings check <settings@localhost>" key
pem=$scratch/file.pem
echo placeholder > "$pem"
# A last release's folder that lists VERSION... in its apt repository.
last_release() { # NAME VERSION...
    local dir=$scratch/$1/apt/dists/stable/main/binary-amd64 version
    mkdir -p "$dir"
    for version in "${@:2}"; do printf 'Package: absval\nVersion: %s\n\n' "$version"; done > "$dir/Packages"
}
last_release 1.2.0.0 1.1.0.0 1.2.0.0
last_release 1.2.0.0-1 1:1.2.0.0-1
mkdir -p "$scratch/empty"

url=REPOSITORY_URL=https://absval.example.org/releases
signed="SIGNING_KEY=$key CODE_SIGNING_CERT=$pem CODE_SIGNING_KEY=$pem CODE_SIGNING_CA=$pem"
# settings (the options less ABSVAL_, and this version) | the line that refuses them
cases=(
    "VERSION=1.0.0.0 $url|"
    "VERSION=1.0.0.0 REPOSITORY_URL=https://absval.example.invalid/releases|"
    "VERSION=1.0.0.0 REPOSITORY_URL=http://127.0.0.1:8080|"
    "VERSION=1.0.0.0 $url SIGNING_KEY=$key|"
    "VERSION=1.0.0.0 $url $signed TIMESTAMP_URL=http://timestamp.example.org|"
    "VERSION=1.0.0.0 $url $signed TIMESTAMP_CERT=$pem TIMESTAMP_KEY=$pem|"
    "VERSION=1.0.0.0 $url SIGNING_KEY=nobody@nowhere.invalid|ABSVAL_SIGNING_KEY is nobody@nowhere.invalid, whose secret key gpg does not hold: set ABSVAL_SIGNING_KEY to a key that gpg --list-secret-keys lists"
    "VERSION=1.0.0.0 $url SIGNING_KEY=$key CODE_SIGNING_CERT=$pem CODE_SIGNING_CA=$pem TIMESTAMP_URL=http://t.example.org|ABSVAL_CODE_SIGNING_CERT names a certificate without its private key: set ABSVAL_CODE_SIGNING_KEY"
    "VERSION=1.0.0.0 $url SIGNING_KEY=$key CODE_SIGNING_CERT=$pem CODE_SIGNING_KEY=$pem TIMESTAMP_URL=http://t.example.org|ABSVAL_CODE_SIGNING_CERT names a certificate, and no authorities are given to check its signatures against: set ABSVAL_CODE_SIGNING_CA"
    "VERSION=1.0.0.0 $url $signed|ABSVAL_CODE_SIGNING_CERT names a certificate, and no timestamp authority stamps its signatures: set ABSVAL_TIMESTAMP_URL (or, for a rehearsal, ABSVAL_TIMESTAMP_CERT and ABSVAL_TIMESTAMP_KEY)"
    "VERSION=1.0.0.0 $url $signed TIMESTAMP_CERT=$pem|ABSVAL_TIMESTAMP_CERT names a timestamp authority without its private key: set ABSVAL_TIMESTAMP_KEY"
    "VERSION=1.0.0.0 $url $signed TIMESTAMP_URL=http://t.example.org TIMESTAMP_CERT=$pem TIMESTAMP_KEY=$pem|ABSVAL_TIMESTAMP_URL and ABSVAL_TIMESTAMP_CERT name two timestamp authorities: clear one"
    "VERSION=1.0.0.0 $url CODE_SIGNING_CERT=$pem CODE_SIGNING_KEY=$pem CODE_SIGNING_CA=$pem TIMESTAMP_URL=http://t.example.org|ABSVAL_CODE_SIGNING_CERT names a certificate, and the Windows packages are signed only with the release: set ABSVAL_SIGNING_KEY"
    "VERSION=1.0.0.0 $url SIGNING_KEY=$key CODE_SIGNING_KEY=$pem|ABSVAL_CODE_SIGNING_KEY is set, and ABSVAL_CODE_SIGNING_CERT names no certificate to sign with: set ABSVAL_CODE_SIGNING_CERT, or clear ABSVAL_CODE_SIGNING_KEY"
    "VERSION=1.0.0.0 $url SIGNING_KEY=$key TIMESTAMP_URL=http://t.example.org|ABSVAL_TIMESTAMP_URL is set, and ABSVAL_CODE_SIGNING_CERT names no certificate to sign with: set ABSVAL_CODE_SIGNING_CERT, or clear ABSVAL_TIMESTAMP_URL"
    "VERSION=1.0.0.0 $url SIGNING_KEY=$key CODE_SIGNING_CERT=$scratch/no.pem CODE_SIGNING_KEY=$pem CODE_SIGNING_CA=$pem TIMESTAMP_URL=http://t.example.org|ABSVAL_CODE_SIGNING_CERT names $scratch/no.pem, which is not there"
    "VERSION=1.0.0.0 REPOSITORY_URL=absval.example.org/releases|ABSVAL_REPOSITORY_URL is \"absval.example.org/releases\", which is no address of a folder: set ABSVAL_REPOSITORY_URL to one such as https://HOST/PATH, with no / at its end"
    "VERSION=1.0.0.0 REPOSITORY_URL=https://absval.example.org/releases/|ABSVAL_REPOSITORY_URL is \"https://absval.example.org/releases/\", which is no address of a folder: set ABSVAL_REPOSITORY_URL to one such as https://HOST/PATH, with no / at its end"
    "VERSION=1.0.0.0 REPOSITORY_URL=ftp://absval.example.org/releases|ABSVAL_REPOSITORY_URL is \"ftp://absval.example.org/releases\", which is no address of a folder: set ABSVAL_REPOSITORY_URL to one such as https://HOST/PATH, with no / at its end"
    "VERSION=1.0.0.0 REPOSITORY_URL=|ABSVAL_REPOSITORY_URL is \"\", which is no address of a folder: set ABSVAL_REPOSITORY_URL to one such as https://HOST/PATH, with no / at its end"
    "VERSION=1.3.0.0 $url PREVIOUS_RELEASE=$scratch/1.2.0.0|"
    "VERSION=1.2.1.0 $url PREVIOUS_RELEASE=$scratch/1.2.0.0|"
    "VERSION=2.0.0.0 $url PREVIOUS_RELEASE=$scratch/1.2.0.0|"
    "VERSION=1.2.0.1 $url PREVIOUS_RELEASE=$scratch/1.2.0.0|This version, 1.2.0.1, moves only the fourth field from the last release's, 1.2.0.0 (ABSVAL_PREVIOUS_RELEASE): Windows Installer compares the first three, and would not replace 1.2.0.0: move one of them in project(VERSION) in CMakeLists.txt"
    "VERSION=1.2.0.0 $url PREVIOUS_RELEASE=$scratch/1.2.0.0|This version, 1.2.0.0, is not newer than the last release's, 1.2.0.0 (ABSVAL_PREVIOUS_RELEASE): move the version in project(VERSION) in CMakeLists.txt"
    "VERSION=1.1.5.0 $url PREVIOUS_RELEASE=$scratch/1.2.0.0|This version, 1.1.5.0, is not newer than the last release's, 1.2.0.0 (ABSVAL_PREVIOUS_RELEASE): move the version in project(VERSION) in CMakeLists.txt"
    "VERSION=1.2.0.0 $url PREVIOUS_RELEASE=$scratch/1.2.0.0-1|This version, 1.2.0.0, is not newer than the last release's, 1.2.0.0 (ABSVAL_PREVIOUS_RELEASE): move the version in project(VERSION) in CMakeLists.txt"
    "VERSION=1.0.0.0 $url PREVIOUS_RELEASE=$scratch/empty|ABSVAL_PREVIOUS_RELEASE is $scratch/empty, whose apt repository lists no version: set ABSVAL_PREVIOUS_RELEASE to the last release's apt/ and rpm/ as published"
)
failed=0
for row in "${cases[@]}"; do
    read -ra settings <<< "${row%%|*}"
    expected=${row#*|}
    status=0
    said=$(cmake "${settings[@]/#/-D}" -P "$script" 2>&1) || status=$?
    if [ "$status" != 0 ] || [ "$said" != "$expected" ]; then
        printf 'FAIL: %s\n  expected: %s\n  said:     %s (status %s)\n' "${row%%|*}" "${expected:-nothing}" \
            "${said:-nothing}" "$status" >&2
        failed=$((failed + 1))
    else
        echo "${said:-accepted}: ${row%%|*}"
    fi
done
[ "$failed" = 0 ] || fail "$failed of ${#cases[@]} settings were judged otherwise"

echo "== the configure refuses them"
status=0
cmake -S "$source" -B "$scratch/build" --preset release -DABSVAL_SIGNING_KEY="$key" \
    -DABSVAL_CODE_SIGNING_CERT="$pem" > "$scratch/configure.log" 2>&1 || status=$?
[ "$status" != 0 ] || { cat "$scratch/configure.log"; fail "the configure took a certificate without its key"; }
grep -qF "ABSVAL_CODE_SIGNING_CERT names a certificate without its private key: set ABSVAL_CODE_SIGNING_KEY" \
    "$scratch/configure.log" || { cat "$scratch/configure.log"; fail "the configure failed for another reason"; }
[ ! -e "$scratch/build/Makefile" ] || fail "the configure wrote a build system"
grep -F "ABSVAL_CODE_SIGNING_CERT" "$scratch/configure.log"
echo "${#cases[@]} settings judged as the table says, and the configure refuses a certificate without its key"
