#!/bin/bash
# SPDX-License-Identifier: MIT
# The upload sends only a finished release, never over a newer one, and
# never replaces a published file: given a folder with no publication's
# mark, an unsigned one, one whose SHA256SUMS.asc is no good signature, a
# destination that does not exist, one that holds a newer release or a
# different download or package, or a folder whose lock another run
# holds, upload.sh fails before it sends anything, says why on standard
# error, and leaves the destination as it was.  With create=yes it makes
# a new destination; run again over its own upload, it succeeds; what a
# stopped upload left aside (.rsync-partial) is gone after the next.  The
# release folder is a small one of the check's own, signed with a
# throwaway key.
#   upload_refusals.sh
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
named_values "$@"
key=
gnupg_of_its_own "absval upload check <upload-check@localhost>" key

version=1.0.1.0
# A release folder as a publication leaves it: the files that upload.sh
# requires, a download, and SHA256SUMS signed by the key beside it.
made_release() { # DIR
    local dir=$1 file
    mkdir -p "$dir/releases/$version" "$dir/apt/dists/stable" "$dir/apt/pool/main/a/absval" \
        "$dir/rpm/repodata" "$dir/scoop"
    for file in apt/dists/stable/InRelease apt/dists/stable/Release.gpg rpm/repodata/repomd.xml.asc \
            scoop/absval.json apt/pool/main/a/absval/absval_${version}_amd64.deb rpm/absval-$version-1.x86_64.rpm; do
        echo "$file of $version" > "$dir/$file"
    done
    echo "the download" > "$dir/releases/$version/absval-$version.tar.gz"
    (cd "$dir/releases/$version" && sha256sum "absval-$version.tar.gz" > SHA256SUMS)
    gpg --batch --yes --armor --detach-sign --local-user "$key" \
        --output "$dir/releases/$version/SHA256SUMS.asc" "$dir/releases/$version/SHA256SUMS"
    gpg --batch --export "$key" > "$dir/absval-archive-keyring.gpg"
    (cd "$dir" && find . -mindepth 1 | LC_ALL=C sort) > "$scratch/mark"
    mv "$scratch/mark" "$dir/.absval-publication"
}
# A destination as the last release left it.
published_before() { # DIR
    mkdir -p "$1/releases/1.0.0.0" "$1/apt/pool/main/a/absval"
    echo "the last download" > "$1/releases/1.0.0.0/absval-1.0.0.0.tar.gz"
}
snapshot() { # DIR
    (cd "$1" && find . -exec stat -c '%n %s %Y' {} + | sort && find . -type f -exec sha256sum {} + | sort)
}

# Each row: how the folder or the destination is made, the words, and
# what the refusal says.
rows=(
    "no_mark|destination=DEST|no .absval-publication"
    "unsigned|destination=DEST|the publication was unsigned; publish it with a signing key"
    "bad_signature|destination=DEST|is no good signature"
    "missing|destination=DEST/not-there|cannot be listed"
    "newer|destination=DEST|newer than this folder's"
    "changed_download|destination=DEST|differ from this folder's"
    "changed_package|destination=DEST|differ from this folder's"
    "locked|destination=DEST|runs (publish.sh, process 1"
)
for row in "${rows[@]}"; do
    IFS='|' read -r way words said <<< "$row"
    echo "== $way"
    case_dir=$scratch/$way
    made_release "$case_dir/artifacts"
    published_before "$case_dir/site"
    case $way in
    no_mark) rm "$case_dir/artifacts/.absval-publication" ;;
    unsigned) rm "$case_dir/artifacts/apt/dists/stable/InRelease" "$case_dir/artifacts/releases/$version/SHA256SUMS.asc" ;;
    bad_signature) echo "more" >> "$case_dir/artifacts/releases/$version/SHA256SUMS" ;;
    newer) mkdir -p "$case_dir/site/releases/9.0.0.0" ;;
    changed_download)
        mkdir -p "$case_dir/site/releases/$version"
        echo "another download" > "$case_dir/site/releases/$version/absval-$version.tar.gz" ;;
    changed_package) echo "another package" > "$case_dir/site/apt/pool/main/a/absval/absval_${version}_amd64.deb" ;;
    locked)
        exec 8>> "$case_dir/artifacts.lock"
        flock 8
        echo "publish.sh, process 1, since then" > "$case_dir/artifacts.lock" ;;
    esac
    snapshot "$case_dir/site" > "$scratch/before"
    if "$release/upload.sh" artifacts="$case_dir/artifacts" "${words/DEST/$case_dir/site}" \
            > "$scratch/out" 2> "$scratch/err"; then
        cat "$scratch/out"
        fail "upload.sh took the $way folder"
    fi
    cat "$scratch/err"
    grep -qF -- "$said" "$scratch/err" || fail "upload.sh did not say \"$said\" of the $way folder"
    snapshot "$case_dir/site" > "$scratch/after"
    diff -u "$scratch/before" "$scratch/after" || fail "the refused upload ($way) changed the destination"
    [ "$way" != locked ] || flock -u 8
done

echo "== a new destination, made; the upload again; a stopped upload's leftovers"
made_release "$scratch/ours"
site=$scratch/new/site
"$release/upload.sh" artifacts="$scratch/ours" destination="$site" create=yes
[ -s "$site/releases/$version/SHA256SUMS.asc" ] || fail "the new destination holds no release"
[ ! -e "$site/.absval-publication" ] || fail "the upload sent the publication's mark"
mkdir -p "$site/releases/$version/.rsync-partial"
echo "half a download" > "$site/releases/$version/.rsync-partial/absval-$version.tar.gz"
rm "$site/releases/$version/absval-$version.tar.gz"
"$release/upload.sh" artifacts="$scratch/ours" destination="$site"
[ ! -e "$site/releases/$version/.rsync-partial" ] || fail "the upload left what a stopped one set aside"
cmp "$scratch/ours/releases/$version/absval-$version.tar.gz" "$site/releases/$version/absval-$version.tar.gz"
echo "each refusal said why and sent nothing; a new destination was made, and a stopped upload taken up"
