#!/bin/bash
# SPDX-License-Identifier: MIT
# Gathers every artifact of the release, each file of the packages' builds
# that has a .sha256 beside it, into one folder with its checksum file,
# writes SHA256SUMS over all of them, and checks them there as a user
# checks a download.
#   artifacts.sh TREE_DIR ARTIFACTS_DIR COUNT
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
tree=$1 artifacts=$2 count=$3

rm -rf "$artifacts"
mkdir -p "$artifacts"
for sum in "$tree"/build/*/*.sha256; do
    cp "$sum" "${sum%.sha256}" "$artifacts/"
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
