#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Tries absval's RPM repository as a Fedora or RHEL user takes it, without
# a network: repository.sh makes it of the RPM packages of the builds,
# signed with a key made for the check, in a folder that Python's
# http.server serves on 127.0.0.1; dnf, with the repository's absval.repo
# as its only source, installs absval into an empty root, importing the
# key that the .repo names, and the program runs the dialogue; rpm -K
# there reports the package's signature.  Then the next version's
# packages are added, and dnf refuses them, saying why, and changes
# nothing, while one byte of repomd.xml or of the new package is changed
# or another key signed the metadata; as it was made, dnf upgrade brings
# the next version.  The server and the gpg-agent that dnf starts for the
# metadata's signature are stopped at the end.
#   check.sh build=DIR... next=DIR tests=TEST_BINARY
# where next holds the next version's builds, by target.
# shellcheck source=../../tests/release/common.sh
source "$(dirname "$0")/../../tests/release/common.sh"
build=() next='' tests=''
named_values "$@"
required next tests
here=$(cd "$(dirname "$0")" && pwd)
this_and_next rpm rpm_architecture "$(uname -m)" "$next" "${build[@]}"

echo "== a key of the check's own, and another"
throwaway_keys
echo "== the repository, served on 127.0.0.1"
site=$scratch/site
serve "$site"
"$here/repository.sh" dir="$site" url="$url" key="$key" "${these_packages[@]/#/rpm=}"

echo "== installed with dnf into an empty root"
root=$scratch/root
mkdir -p "$root" "$scratch/repos.d"
cp "$site/absval.repo" "$scratch/repos.d/"
dnf=(dnf -y --installroot="$root" --releasever=1 --setopt=reposdir="$scratch/repos.d"
     --setopt=cachedir="$scratch/cache" --setopt=metadata_expire=0 --setopt=install_weak_deps=0
     --setopt=skip_if_unavailable=False)
# Sets installed to the version of absval installed in the root.
version_installed() {
    installed=$(rpm --root "$root" -q --qf '%{VERSION}' absval 2> /dev/null) || installed=none
}
"${dnf[@]}" install absval > "$scratch/dnf.log" 2>&1 || { cat "$scratch/dnf.log"; fail "dnf install absval failed"; }
version_installed
[ "$installed" = "$old_version" ] || fail "dnf install absval installed $installed, not $old_version"
rpm --root "$root" -K "$site/rpm/$(basename "${these_packages[0]}")" > "$scratch/rpm-k" 2>&1 || true
grep -q ": digests signatures OK$" "$scratch/rpm-k" || fail "rpm -K does not report the signature: $(cat "$scratch/rpm-k")"
cat "$scratch/rpm-k"
read_facts "$native_build"
dialogue_tests=Dialogue.MessagesAreExactToTheByte
dialogue_tests "$tests" --program="$root/usr/bin/absval" "${emulator[@]/#/--launcher=}"
echo "installed $old_version from $url/rpm"

echo "== the next version added to the repository"
"$here/repository.sh" dir="$site" url="$url" key="$key" "${next_packages[@]/#/rpm=}"
for file in "${these_packages[@]}" "${next_packages[@]}"; do
    [ -s "$site/rpm/$(basename "$file")" ] || fail "the repository lacks $(basename "$file")"
done
cp -a "$site" "$scratch/made"

# Each way of spoiling the repository, with what dnf must say of it.
repomd=rpm/repodata/repomd.xml
spoil() { # WAY
    case $1 in
    repomd)
        sed -i '0,/<revision>\([0-9]\)/s//<revision>X/' "$site/$repomd"
        said="repomd.xml GPG signature verification error: Bad GPG signature"
        ;;
    package)
        # One byte near the end, in the package's payload.
        local file=$site/rpm/$new_package size
        size=$(stat -c %s "$file")
        printf 'X' | dd of="$file" bs=1 seek=$((size - 100)) conv=notrunc status=none
        said="checksum doesn't match"
        ;;
    other_key)
        gpg --batch --yes --local-user "$other_key" --armor --detach-sign --output "$site/$repomd.asc" \
            "$site/$repomd" 2> /dev/null
        said="repomd.xml GPG signature verification error"
        ;;
    esac
}
for way in repomd package other_key; do
    echo "== refused: $way"
    rm -rf "$site" && cp -a "$scratch/made" "$site"
    spoil "$way"
    if diff -rq "$site" "$scratch/made" > /dev/null; then fail "spoiling the repository ($way) changed nothing"; fi
    status=0
    "${dnf[@]}" --refresh upgrade absval > "$scratch/refused.log" 2>&1 || status=$?
    [ "$status" != 0 ] || { cat "$scratch/refused.log"; fail "dnf upgrade took the spoiled repository ($way)"; }
    grep -E -- "$said" "$scratch/refused.log" || { cat "$scratch/refused.log"; fail "dnf did not say \"$said\""; }
    version_installed
    [ "$installed" = "$old_version" ] || fail "after the refusal, $installed is installed"
done

echo "== upgraded from the repository as it was made"
rm -rf "$site" && cp -a "$scratch/made" "$site"
"${dnf[@]}" --refresh upgrade absval > "$scratch/dnf.log" 2>&1 || { cat "$scratch/dnf.log"; fail "dnf upgrade failed"; }
version_installed
[ "$installed" = "$new_version" ] || fail "dnf upgrade left $installed, not $new_version"
dialogue_tests "$tests" --program="$root/usr/bin/absval" "${emulator[@]/#/--launcher=}"
echo "upgraded to $new_version from $url/rpm; each spoiled repository refused, and nothing changed"
