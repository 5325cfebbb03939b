#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes, in DIR, a CA (ca.pem), a code-signing certificate that it issued
# (code.pem, code.key) and a timestamp authority (tsa.pem, tsa.key), as a
# maintainer's certificate authority would give them, for the checks that
# sign with Authenticode and for CI's publication with throwaway keys.
# Made as of 2020, so that a build's time, at which they sign, is in
# their validity.
#   code-signing-keys.sh dir=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
dir=''
named_values "$@"
required dir
keys=$dir
mkdir -p "$keys"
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
echo "code-signing keys of the check's own in $keys: ca.pem, code.pem and code.key, tsa.pem and tsa.key"
