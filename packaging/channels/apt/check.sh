#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Tries absval's apt repository as a Debian user takes it, without a
# network: repository.sh makes it of the .deb packages of the builds,
# signed with a key made for the check, in a folder that Python's
# http.server serves on 127.0.0.1; in a copy of BASE, a clean root of this
# machine's Debian release (packaging/lib/debian_root.sh makes it), with
# the key in /etc/apt/keyrings and the repository's absval.sources as its
# only source, apt-get installs absval, which runs the dialogue.  Then
# the next version's packages are added to the tree, and apt-get update
# refuses it, saying why, and changes nothing, while one byte of Packages
# or of InRelease is changed or another key signed it; as it was made,
# apt-get upgrade brings the next version.  The server is stopped at the
# end.
# Given a published release's folder, PUBLISHED, signed with KEY, a key of
# the caller's gpg, it tries that folder's repository, sources and key in
# place of one it makes, and adds the next version signed with KEY.
#   check.sh build=DIR... base=FILE next=DIR tests=TEST_BINARY [published=DIR key=KEY]
# where next holds the next version's builds, by target.
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build=() base='' next='' tests='' published='' key=''
named_values "$@"
required base next tests
[ -z "$published" ] || required key
native=$(dpkg --print-architecture)
declare -A about
this_and_next these_packages next_packages about deb deb_architecture "$native" "$next" "${build[@]}"

echo "== a key of the check's own, or the release's, and another"
declare -A other
throwaway_keys key other
other_gpg=(gpg --homedir "${other[home]}" --batch --yes)
other_key=${other[key]}
echo "== the repository, served on 127.0.0.1"
site=$scratch/site
serve "$site" url
repository() { # EPOCH DEB...
    local epoch=$1
    shift
    "$here/repository.sh" dir="$site" url="$url" epoch="$epoch" key="$key" "${@/#/deb=}"
}
# Each version's repository is dated as its build: the next one's later,
# as apt keeps the indexes it has where a Release file is older than its
# own (this build's time may be a rebuilder's, long before the commit's).
if [ -n "$published" ]; then
    published_repository apt "$published" "$site" "$url"
else
    repository "${about[old_epoch]}" "${these_packages[@]}"
fi

echo "== a clean root of Debian, with the repository as its only source"
root=$scratch/root
mkdir "$root"
tar --xattrs --xattrs-include='*' -xzf "$base" -C "$root"
rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
mkdir -p "$root/etc/apt/keyrings"
cp "$site/absval-archive-keyring.gpg" "$root/etc/apt/keyrings/"
cp "$site/absval.sources" "$root/etc/apt/sources.list.d/"
apt_in_root() { # WORD...
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -q "$@" > "$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log"; fail "apt-get $* failed"; }
}
# Sets installed and candidate to the version of absval that is
# installed and the one that apt would install.
versions() {
    # shellcheck disable=SC2016 # dpkg-query's own ${Version}
    installed=$(chroot "$root" dpkg-query -W -f='${Version}' absval)
    candidate=$(chroot "$root" apt-cache policy absval | sed -n 's/^  Candidate: //p')
}
apt_in_root update
apt_in_root install -y absval
versions
[ "$installed" = "${about[old_version]}" ] || fail "apt-get install absval installed $installed, not ${about[old_version]}"
read_facts "${about[native_build]}"
runs_the_dialogue "$tests" --program="$root/usr/bin/absval"
echo "installed ${about[old_version]} from $url/apt"

echo "== the next version added to the tree"
[ "${about[new_epoch]}" -gt "${about[old_epoch]}" ] || fail "the next version's build, at ${about[new_epoch]}, is not later than this one's"
repository "${about[new_epoch]}" "${next_packages[@]}"
find "$site/apt/pool" -name '*.deb' -printf '%f\n' | sort > "$scratch/pool"
cat "$scratch/pool"
for file in "${these_packages[@]}" "${next_packages[@]}"; do
    grep -qxF "$(basename "$file")" "$scratch/pool" || fail "the pool lacks $(basename "$file")"
done
cp -a "$site" "$scratch/made"

# Each way of spoiling the tree, with what apt-get update must say of it.
packages=apt/dists/stable/main/binary-$native/Packages
in_release=apt/dists/stable/InRelease
spoil() { # WAY
    case $1 in
    packages)
        # One byte of the index, in each form that apt may fetch.
        sed -i "0,/^Version: ${about[new_version]}\$/s//Version: ${about[new_version]%?}9/" "$site/$packages"
        xz -9 --keep --force "$site/$packages"
        # Which apt says depends on whether the compressed index kept its
        # size.
        said="Hash Sum mismatch|File has unexpected size"
        ;;
    in_release)
        sed -i '0,/^Date: .\(.*\)$/s//Date: X\1/' "$site/$in_release"
        said="The following signatures were invalid: BADSIG"
        ;;
    other_key)
        "${other_gpg[@]}" --local-user "$other_key" --clearsign --output "$site/$in_release" \
            "$site/apt/dists/stable/Release" 2> /dev/null
        "${other_gpg[@]}" --local-user "$other_key" --armor --detach-sign \
            --output "$site/apt/dists/stable/Release.gpg" "$site/apt/dists/stable/Release" 2> /dev/null
        said="The following signatures couldn't be verified because the public key is not available: NO_PUBKEY"
        ;;
    esac
}
for way in packages in_release other_key; do
    echo "== refused: $way"
    rm -rf "$site" && cp -a "$scratch/made" "$site"
    spoil "$way"
    cmp -s "$site/$packages" "$scratch/made/$packages" && cmp -s "$site/$in_release" "$scratch/made/$in_release" &&
        fail "spoiling the tree ($way) changed nothing"
    # apt-get update keeps the index it had where a signature fails, and
    # warns; where a file's sum is wrong it fails.
    chroot "$root" apt-get -q update > "$scratch/refused.log" 2>&1 || true
    grep -E -- "$said" "$scratch/refused.log" || { cat "$scratch/refused.log"; fail "apt-get update did not say \"$said\""; }
    versions
    [ "$candidate" = "${about[old_version]}" ] || fail "after the refusal, apt offers $candidate"
    apt_in_root upgrade -y
    versions
    [ "$installed" = "${about[old_version]}" ] || fail "after the refusal, $installed is installed"
done

echo "== upgraded from the tree as it was made"
rm -rf "$site" && cp -a "$scratch/made" "$site"
apt_in_root update
versions
[ "$candidate" = "${about[new_version]}" ] || fail "apt offers $candidate, not ${about[new_version]}"
apt_in_root upgrade -y
versions
[ "$installed" = "${about[new_version]}" ] || fail "apt-get upgrade left $installed, not ${about[new_version]}"
runs_the_dialogue "$tests" --program="$root/usr/bin/absval"
echo "upgraded to ${about[new_version]} from $url/apt; each spoiled tree refused, and nothing changed"
