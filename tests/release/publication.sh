#!/bin/bash
# SPDX-License-Identifier: MIT
# The publication rehearsed, as a maintainer runs it (the target publish,
# publish.sh) but with throwaway keys: an OpenPGP key in a gpg home of the
# check's own, and a CA, a code-signing certificate and a timestamp
# authority of its own (code-signing-keys.sh), which the Authenticode
# signatures are checked against.  publish.sh then signs the proved
# packages into ARTIFACTS and checks the folder as its users meet it.
# Then the next version's builds, in NEXT by target, are published on
# top of it, as the next release's upload puts them: the first release's
# folder stays whole beside the second's, and the repositories hold both.
#   publication.sh artifacts=DIR build=DIR... count=N url=URL facts=DIR next=DIR tests=TEST_BINARY
# as publish.sh takes them.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
artifacts='' build=() count='' url='' facts='' next='' tests=''
named_values "$@"
required artifacts build count url facts next tests
words=("${build[@]/#/build=}" count="$count" url="$url" require_all="$require_all")

export GNUPGHOME=$scratch/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all; wait; rm -rf "$scratch"' EXIT
gpg --batch --passphrase '' --quick-gen-key "absval release rehearsal <rehearsal@localhost>" ed25519 sign never \
    2> /dev/null
key=$(gpg --batch --list-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$key" ] || fail "gpg made no key"
keys=$scratch/code-signing
"$release/code-signing-keys.sh" dir="$keys"
"$release/publish.sh" artifacts="$artifacts" "${words[@]}" facts="$facts" next="$next" tests="$tests" key="$key" \
    code_cert="$keys/code.pem" code_key="$keys/code.key" code_ca="$keys/ca.pem" \
    timestamp_cert="$keys/tsa.pem" timestamp_key="$keys/tsa.key"

# The folder just published, taken as the last release's by the next
# publication (previous-release.py): whole, its packages are kept and
# nothing else; with a package missing or changed, it is refused.
echo "== the folder as the next release's previous one"
copy=$scratch/previous
cp -a "$artifacts" "$copy"
touch "$copy/apt/pool/index.html" "$copy/rpm/index.html"
"$release/previous-release.py" "$copy" "$scratch/kept"
find "$scratch/kept" -type f -printf '%P\n' | sort > "$scratch/kept.list"
find "$artifacts/apt/pool" "$artifacts/rpm" -name '*.deb' -o -name '*.rpm' | sed "s|^$artifacts/||" | sort |
    diff -u - "$scratch/kept.list" || fail "previous-release.py kept other files than the packages"
deb=$(cd "$artifacts" && find apt/pool -name '*.deb' | head -n 1)
rpm=$(cd "$artifacts" && find rpm -maxdepth 1 -name '*.rpm' | head -n 1)
if [ -z "$deb" ] || [ -z "$rpm" ]; then fail "the published folder holds no .deb or no RPM"; fi
for way in "missing:$deb" "changed:$rpm"; do
    rm -rf "$copy" "$scratch/kept" && cp -a "$artifacts" "$copy"
    file=$copy/${way#*:}
    case $way in
    missing:*) rm "$file" ;;
    changed:*) printf 'X' | dd of="$file" bs=1 seek=1000 conv=notrunc status=none ;;
    esac
    if "$release/previous-release.py" "$copy" "$scratch/kept" > "$scratch/previous.log" 2>&1; then
        cat "$scratch/previous.log"
        fail "a last release with a package ${way%%:*} is taken"
    fi
    cat "$scratch/previous.log"
done
echo "a whole last release's packages are kept, and nothing else; one with a package missing or changed is refused"

echo "== the next version, published on top"
read_facts "$facts"
first_version=$version
next_words=()
for dir in "${build[@]}"; do
    read_facts "$dir"
    next_words+=("build=$next/$target")
done
read_facts "$next/$target"
second_version=$version
"$release/publish.sh" artifacts="$scratch/second" "${next_words[@]}" count="$count" url="$url" \
    facts="$next/native" previous="$artifacts" require_all="$require_all" > "$scratch/second.log" 2>&1 ||
    { cat "$scratch/second.log"; fail "the next version could not be published on top of $first_version"; }
grep -F "is whole" "$scratch/second.log"
site=$scratch/site
cp -a "$artifacts" "$site"
cp -a "$scratch/second/." "$site/"
(cd "$artifacts/releases/$first_version" && find . -type f | sort) > "$scratch/first.list"
[ -s "$scratch/first.list" ] || fail "the first release's folder is empty"
while IFS= read -r file; do
    cmp -s "$artifacts/releases/$first_version/$file" "$site/releases/$first_version/$file" ||
        fail "after the upload of $second_version, $first_version's $file is not as it was published"
done < "$scratch/first.list"
[ -s "$site/releases/$second_version/SHA256SUMS" ] || fail "the upload has no folder of $second_version"
for version in "$first_version" "$second_version"; do
    grep -qx "Version: $version" "$site"/apt/dists/stable/main/binary-*/Packages ||
        fail "the apt repository lacks $version"
    find "$site/rpm" -maxdepth 1 -name "absval-$version-*.rpm" | grep -q . || fail "the RPM repository lacks $version"
done
ls "$site/releases"
echo "$second_version published on top of $first_version: both releases' folders, and the repositories hold both"
