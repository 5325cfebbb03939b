#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes or adds to absval's apt repository, in DIR/apt, from .deb
# packages: each goes into pool/ beside those already there (an earlier
# version stays), and apt-ftparchive, Debian's own indexer, writes the
# indexes of every architecture in the pool and the Release file of the
# suite "stable", dated EPOCH.  Each index is also kept by its sum, in
# by-hash/SHA256/ beside it, where those already there stay (the last
# release's, which publish puts there), and the Release file says
# Acquire-By-Hash: a client that holds either release's Release fetches
# the indexes that it names while the other is uploaded.  With KEY, an OpenPGP key of gpg's, it signs
# the Release file (InRelease and Release.gpg) and puts the key's public
# part beside the tree, as absval-archive-keyring.gpg; without, it says
# that the repository is unsigned.  DIR/absval.sources is the apt source
# of the repository at URL, where DIR is served.
#   repository.sh dir=DIR url=URL epoch=EPOCH [key=KEY] deb=FILE...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
dir='' url='' epoch='' key='' deb=()
named_values "$@"
required dir url epoch
[ ${#deb[@]} -gt 0 ] || fail "no .deb to put into the repository"

dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
tree=$dir/apt
pool=$tree/pool/main/a/absval
suite=stable
mkdir -p "$pool"
for file in "${deb[@]}"; do
    [ "$(dpkg-deb -f "$file" Package)" = absval ] || fail "$file is no package of absval"
    cp "$file" "$pool/"
done

cd "$tree"
# The indexes and Release files are written anew; those kept by their sums stay.
[ ! -d "dists/$suite" ] || find "dists/$suite" -path '*/by-hash' -prune -o -type f -exec rm {} +
architectures=$(find pool -name '*.deb' -exec dpkg-deb -f {} Architecture \; | sort -u | tr '\n' ' ')
architectures=${architectures% }
for architecture in $architectures; do
    index=dists/$suite/main/binary-$architecture
    mkdir -p "$index/by-hash/SHA256"
    apt-ftparchive --arch "$architecture" packages pool > "$index/Packages"
    [ -s "$index/Packages" ] || fail "no package of $architecture in the pool"
    xz -9 --keep "$index/Packages"
    for file in "$index/Packages" "$index/Packages.xz"; do
        cp -p "$file" "$index/by-hash/SHA256/$(sha256sum "$file" | cut -d ' ' -f 1)"
    done
done
date=$(LC_ALL=C date -u -d "@$epoch" '+%a, %d %b %Y %H:%M:%S UTC')
# Sums that apt takes as strong only.
apt-ftparchive -o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false \
    -o APT::FTPArchive::Release::Origin=absval -o APT::FTPArchive::Release::Label=absval \
    -o APT::FTPArchive::Release::Suite="$suite" -o APT::FTPArchive::Release::Codename="$suite" \
    -o APT::FTPArchive::Release::Architectures="$architectures" \
    -o APT::FTPArchive::Release::Components=main -o APT::FTPArchive::Release::Date="$date" \
    -o APT::FTPArchive::Release::Description="absval's packages" \
    -o APT::FTPArchive::Release::Acquire-By-Hash=yes \
    release "dists/$suite" > "$scratch/Release"
mv "$scratch/Release" "dists/$suite/Release"

keyring=absval-archive-keyring.gpg
if [ -n "$key" ]; then
    gpg --batch --yes --local-user "$key" --clearsign --output "dists/$suite/InRelease" "dists/$suite/Release"
    gpg --batch --yes --local-user "$key" --armor --detach-sign --output "dists/$suite/Release.gpg" \
        "dists/$suite/Release"
    gpg --batch --export "$key" > "$dir/$keyring"
    [ -s "$dir/$keyring" ] || fail "gpg has no public key $key"
    echo "apt repository: signed by $key; its key is $keyring"
else
    rm -f "$dir/$keyring"
    echo "apt repository: unsigned, as no key is given; apt refuses it until it is signed"
fi

cat > "$dir/absval.sources" <<SOURCES
Types: deb
URIs: $url/apt
Suites: $suite
Components: main
Signed-By: /etc/apt/keyrings/$keyring
SOURCES
echo "apt repository: $architectures, $(find pool -name '*.deb' | wc -l) packages, at $url/apt"
