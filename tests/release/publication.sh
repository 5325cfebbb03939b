#!/bin/bash
# SPDX-License-Identifier: MIT
# The publication rehearsed, as a maintainer runs it (the target publish,
# publish.sh) but with throwaway keys: an OpenPGP key in a gpg home of the
# check's own, and a CA, a code-signing certificate and a timestamp
# authority of its own (code-signing-keys.sh), which the Authenticode
# signatures are checked against.  publish.sh then signs the proved
# packages into ARTIFACTS and checks the folder as its users meet it.
#   publication.sh artifacts=DIR WORD...
# where each WORD is one of publish.sh's.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
case ${1:-} in
artifacts=?*) artifacts=${1#artifacts=} ;;
*) fail "publication.sh artifacts=DIR WORD..." ;;
esac
shift

export GNUPGHOME=$scratch/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all; wait; rm -rf "$scratch"' EXIT
gpg --batch --passphrase '' --quick-gen-key "absval release rehearsal <rehearsal@localhost>" ed25519 sign never \
    2> /dev/null
key=$(gpg --batch --list-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$key" ] || fail "gpg made no key"
keys=$scratch/code-signing
"$release/code-signing-keys.sh" "$keys"
"$release/publish.sh" artifacts="$artifacts" "$@" key="$key" code_cert="$keys/code.pem" code_key="$keys/code.key" \
    code_ca="$keys/ca.pem" timestamp_cert="$keys/tsa.pem" timestamp_key="$keys/tsa.key"
