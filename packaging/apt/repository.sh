#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes or adds to absval's apt repository, in DIR/apt, from .deb
# packages: each goes into pool/ beside those already there (an earlier
# version stays), and apt-ftparchive, Debian's own indexer, writes the
# indexes of every architecture in the pool and the Release file of the
# suite "stable", dated EPOCH.  With KEY, an OpenPGP key of gpg's, it signs
# the Release file (InRelease and Release.gpg) and puts the key's public
# part beside the tree, as absval-archive-keyring.gpg; without, it says
# that the repository is unsigned.  DIR/absval.sources is the apt source
# of the repository at URL, where DIR is served.
#   repository.sh dir=DIR url=URL epoch=EPOCH [key=KEY] deb=FILE...
# shellcheck source=../../tests/release/common.sh
source "$(dirname "$0")/../../tests/release/common.sh"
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
rm -rf "dists/$suite"
architectures=$(find pool -name '*.deb' -exec dpkg-deb -f {} Architecture \; | sort -u | tr '\n' ' ')
architectures=${architectures% }
for architecture in $architectures; do
    index=dists/$suite/main/binary-$architecture
    mkdir -p "$index"
    apt-ftparchive --arch "$architecture" packages pool > "$index/Packages"
    [ -s "$index/Packages" ] || fail "no package of $architecture in the pool"
    xz -9 --keep "$index/Packages"
done
date=$(LC_ALL=C date -u -d "@$epoch" '+%a, %d %b %Y %H:%M:%S UTC')
# Sums that apt takes as strong only.
apt-ftparchive -o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false \
    -o APT::FTPArchive::Release::Origin=absval -o APT::FTPArchive::Release::Label=absval \
    -o APT::FTPArchive::Release::Suite="$suite" -o APT::FTPArchive::Release::Codename="$suite" \
    -o APT::FTPArchive::Release::Architectures="$architectures" \
    -o APT::FTPArchive::Release::Components=main -o APT::FTPArchive::Release::Date="$date" \
    -o APT::FTPArchive::Release::Description="absval's packages" \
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
