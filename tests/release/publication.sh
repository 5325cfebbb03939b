#!/bin/bash
# SPDX-License-Identifier: MIT
# The publication rehearsed, as a maintainer runs it (the target publish,
# publish.sh) but with throwaway keys: an OpenPGP key in a gpg home of the
# check's own, and a CA, a code-signing certificate and a timestamp
# authority of its own (code-signing-keys.sh), which the Authenticode
# signatures are checked against.  publish.sh then signs the proved
# packages into ARTIFACTS and checks the folder as its users meet it.
#   publication.sh artifacts=DIR WORD...
# where each WORD is one of publish.sh's.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
case ${1:-} in
artifacts=?*) artifacts=${1#artifacts=} ;;
*) fail "publication.sh artifacts=DIR WORD..." ;;
esac
shift

export GNUPGHOME=$scratch/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all; wait; rm -rf "$scratch"' EXIT
gpg --batch --passphrase '' --quick-gen-key "absval release rehearsal <rehearsal@localhost>" ed25519 sign never \
    2> /dev/null
key=$(gpg --batch --list-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$key" ] || fail "gpg made no key"
keys=$scratch/code-signing
"$release/code-signing-keys.sh" "$keys"
"$release/publish.sh" artifacts="$artifacts" "$@" key="$key" code_cert="$keys/code.pem" code_key="$keys/code.key" \
    code_ca="$keys/ca.pem" timestamp_cert="$keys/tsa.pem" timestamp_key="$keys/tsa.key"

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
