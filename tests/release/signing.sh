#!/bin/bash
# SPDX-License-Identifier: MIT
# The release's signature, tried with a throwaway key in a GnuPG home of
# its own: sign.sh signs a SHA256SUMS, the signature verifies with gpgv
# against the exported public key, and one byte changed in SHA256SUMS
# makes it fail.
#   signing.sh
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
named_values "$@"
key=
gnupg_of_its_own "absval release check <release-check@localhost>" key

sums=$scratch/release/SHA256SUMS
mkdir "$scratch/release"
printf 'a file of the release\n' > "$scratch/release/absval-example.tar.gz"
(cd "$scratch/release" && sha256sum absval-example.tar.gz) > "$sums"
"$release/sign.sh" key="$key" file="$sums"
grep -qx -- "-----BEGIN PGP SIGNATURE-----" "$sums.asc" || fail "SHA256SUMS.asc is not ASCII-armoured"
gpg --batch --export "$key" > "$scratch/public.gpg"
gpgv --keyring "$scratch/public.gpg" "$sums.asc" "$sums"

echo "== one byte changed"
cp "$sums" "$scratch/signed"
first=$(head -c 1 "$sums")
if [ "$first" = 0 ]; then other=1; else other=0; fi
printf '%s' "$other" | dd of="$sums" bs=1 seek=0 conv=notrunc status=none
[ "$(cmp -l "$scratch/signed" "$sums" | wc -l)" = 1 ] || fail "not one byte changed"
if gpgv --keyring "$scratch/public.gpg" "$sums.asc" "$sums" 2> "$scratch/changed"; then
    fail "the signature verifies for a changed SHA256SUMS"
fi
cat "$scratch/changed"
grep -q "BAD signature" "$scratch/changed" || fail "gpgv did not report a bad signature"
echo "a changed SHA256SUMS fails its signature"
