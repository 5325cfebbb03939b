#!/bin/bash
# SPDX-License-Identifier: MIT
# Signs FILE with the OpenPGP key KEY of the maintainer's gpg: FILE.asc, a
# detached ASCII-armoured signature; then checks it as a user does, with
# gpgv and the key's public part alone.
#   sign.sh key=KEY file=FILE
# shellcheck source=../packaging/lib/common.sh
source "$(dirname "$0")/../packaging/lib/common.sh"
key='' file=''
named_values "$@"
required key file

gpg --batch --yes --local-user "$key" --armor --detach-sign --output "$file.asc" "$file"
gpg --batch --export "$key" > "$scratch/public.gpg"
[ -s "$scratch/public.gpg" ] || fail "gpg has no public key $key"
gpgv --keyring "$scratch/public.gpg" "$file.asc" "$file"
echo "$(basename "$file").asc: signed by $key"
