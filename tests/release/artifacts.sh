#!/bin/bash
# SPDX-License-Identifier: MIT
# Gathers every artifact of the release, each file of the packages' builds
# that has a .sha256 beside it, into one folder with its checksum file
# (one that two builds make, the C library's source, must be the same),
# writes SHA256SUMS over all of them, and checks them there as a user
# checks a download.
#   artifacts.sh tree=DIR artifacts=DIR count=N [key=KEY]
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
tree='' artifacts='' count='' key=''
named_values "$@"
required tree artifacts count
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$artifacts"
mkdir -p "$artifacts"
for sum in "$tree"/build/*/*.sha256; do
    file=${sum%.sha256}
    there=$artifacts/$(basename "$file")
    if [ -e "$there" ]; then
        cmp -s "$file" "$there" || fail "two builds make $(basename "$file"), and they differ"
    fi
    cp "$sum" "$file" "$artifacts/"
done
cd "$artifacts"
find . -maxdepth 1 -type f -name '*.sha256' -printf '%f\n' | sort > "$scratch/sums"
: > SHA256SUMS
while IFS= read -r sum; do
    sha256sum -c "$sum"
    cat "$sum" >> SHA256SUMS
done < "$scratch/sums"
found=$(wc -l < "$scratch/sums")
[ "$found" = "$count" ] || fail "$found artifacts, not $count: $(tr '\n' ' ' < "$scratch/sums")"
echo "== SHA256SUMS"
cat SHA256SUMS
sha256sum -c --strict SHA256SUMS
if [ -n "$key" ]; then
    "$here/sign.sh" "$key" "$artifacts/SHA256SUMS"
else
    echo "The release is unsigned: ABSVAL_SIGNING_KEY names no key to sign SHA256SUMS with"
fi
