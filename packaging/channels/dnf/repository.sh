#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes or adds to absval's RPM repository, in DIR/rpm, from RPM packages:
# each goes in beside those already there (an earlier version stays), and
# createrepo_c writes repodata/.  With KEY, an OpenPGP key of gpg's, it
# first signs each new package with rpmsign, so that rpm -K reports the
# signature, then signs repodata/repomd.xml (repomd.xml.asc), and puts the
# key's public part, armoured as rpm --import takes it, beside the tree as
# absval-archive-key.asc; without, it says that the repository is
# unsigned.  DIR/absval.repo is the source of the repository at URL, where
# DIR is served, for dnf (/etc/yum.repos.d/) and zypper alike.
#   repository.sh dir=DIR url=URL [key=KEY] rpm=FILE...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
dir='' url='' key='' rpm=()
named_values "$@"
required dir url
[ ${#rpm[@]} -gt 0 ] || fail "no RPM to put into the repository"
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
tree=$dir/rpm
mkdir -p "$tree"

for file in "${rpm[@]}"; do
    # Debian's rpm warns on standard error at every call; what it says is
    # shown where it cannot read the package.
    name=$(rpm -qp --qf '%{NAME}' "$file" 2> "$scratch/rpm.log") || true
    [ "$name" = absval ] || { cat "$scratch/rpm.log" >&2; fail "$file is no package of absval"; }
    cp "$file" "$tree/"
    if [ -n "$key" ]; then
        # Debian's rpm calls gpg2, which Debian names gpg.
        rpmsign --addsign --define "_gpg_name $key" --define "__gpg $(command -v gpg)" \
            "$tree/$(basename "$file")" > "$scratch/rpmsign.log" 2>&1 ||
            { cat "$scratch/rpmsign.log"; fail "rpmsign could not sign $file with $key"; }
    fi
done
createrepo_c --quiet --update "$tree"
[ -s "$tree/repodata/repomd.xml" ] || fail "createrepo_c wrote no repomd.xml"

keyfile=absval-archive-key.asc
if [ -n "$key" ]; then
    gpg --batch --yes --local-user "$key" --armor --detach-sign --output "$tree/repodata/repomd.xml.asc" \
        "$tree/repodata/repomd.xml"
    gpg --batch --armor --export "$key" > "$dir/$keyfile"
    [ -s "$dir/$keyfile" ] || fail "gpg has no public key $key"
    echo "RPM repository: packages and metadata signed by $key; its key is $keyfile"
else
    rm -f "$dir/$keyfile" "$tree/repodata/repomd.xml.asc"
    echo "RPM repository: unsigned, as no key is given; dnf refuses it until it is signed"
fi

# A user's dnf looks for a new release when its copy of the metadata is
# six hours old (its own default is two days), and zypper refreshes the
# repository before it is used (autorefresh; zypper's own delay applies).
cat > "$dir/absval.repo" <<REPO
[absval]
name=absval
baseurl=$url/rpm
enabled=1
gpgcheck=1
repo_gpgcheck=1
gpgkey=$url/$keyfile
metadata_expire=6h
autorefresh=1
REPO
echo "RPM repository: $(find "$tree" -maxdepth 1 -name '*.rpm' | wc -l) packages, at $url/rpm"
