#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Gathers every artifact of the release, each file of the BUILDs that has
# a .sha256 beside it, into one folder with its checksum file
# (one that two builds make, the C library's source, must be the same),
# writes SHA256SUMS over all of them, and checks them there as a user
# checks a download; and makes the apt repository of its .deb packages
# (packaging/apt/repository.sh) and the RPM repository of its RPMs
# (packaging/dnf/repository.sh), which with KEY signs them, for the folder
# published at URL, with the packages of the releases before, from the
# folder PREVIOUS, where given: the last release's artifacts as published.
# The sums are of the signed RPMs.  The build in FACTS gives the release's
# time.
#   artifacts.sh build=DIR... artifacts=DIR count=N url=URL facts=DIR [key=KEY] [previous=DIR]
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=() artifacts='' count='' key='' url='' facts='' previous=''
named_values "$@"
required build artifacts count url facts
here=$(cd "$(dirname "$0")" && pwd)
read_facts "$facts"

rm -rf "$artifacts"
mkdir -p "$artifacts"
sums=()
for dir in "${build[@]}"; do
    in_dir=("$dir"/*.sha256)
    [ -e "${in_dir[0]}" ] || fail "no artifact in $dir"
    sums+=("${in_dir[@]}")
done
for sum in "${sums[@]}"; do
    file=${sum%.sha256}
    there=$artifacts/$(basename "$file")
    if [ -e "$there" ]; then
        cmp -s "$file" "$there" || fail "two builds make $(basename "$file"), and they differ"
    fi
    cp "$sum" "$file" "$artifacts/"
done
echo "== the apt repository"
debs=("$artifacts"/absval_*.deb)
[ -e "${debs[0]}" ] || fail "no .deb among the artifacts"
if [ -n "$previous" ]; then
    [ -d "$previous/apt/pool" ] || fail "$previous holds no apt/pool of an earlier release"
    mkdir -p "$artifacts/apt"
    cp -a "$previous/apt/pool" "$artifacts/apt/"
fi
"$here/../../packaging/apt/repository.sh" dir="$artifacts" url="$url" epoch="$epoch" key="$key" "${debs[@]/#/deb=}"
if [ -n "$key" ]; then
    gpgv --keyring "$artifacts/absval-archive-keyring.gpg" "$artifacts/apt/dists/stable/InRelease" ||
        fail "the repository's InRelease is not signed by $key"
fi
case $url in
*.invalid | *.invalid/*)
    echo "The repository's URL, $url, is a placeholder: ABSVAL_REPOSITORY_URL names where the release is published" ;;
esac

echo "== the RPM repository"
rpms=("$artifacts"/absval-*.rpm)
[ -e "${rpms[0]}" ] || fail "no RPM among the artifacts"
if [ -n "$previous" ]; then
    [ -d "$previous/rpm" ] || fail "$previous holds no rpm/ of an earlier release"
    mkdir -p "$artifacts/rpm"
    cp "$previous"/rpm/*.rpm "$artifacts/rpm/"
fi
"$here/../../packaging/dnf/repository.sh" dir="$artifacts" url="$url" key="$key" "${rpms[@]/#/rpm=}"
# The downloads are the signed packages, which the sums are of.
if [ -n "$key" ]; then
    rpm --dbpath "$scratch/rpmdb" --import "$artifacts/absval-archive-key.asc" 2> /dev/null
    for file in "${rpms[@]}"; do
        name=$(basename "$file")
        cp "$artifacts/rpm/$name" "$file"
        (cd "$artifacts" && sha256sum "$name" > "$name.sha256")
        checked=$(rpm --dbpath "$scratch/rpmdb" -K "$file" 2> /dev/null) || true
        [[ $checked == *": digests signatures OK" ]] || fail "$name is not signed by $key: $checked"
    done
fi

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

