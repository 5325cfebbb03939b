#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Tries absval's RPM repository as a Fedora, RHEL or openSUSE user takes
# it, without a network: repository.sh makes it of the RPM packages of the
# builds, signed with a key made for the check, in a folder that Python's
# http.server serves on 127.0.0.1; dnf, with the repository's absval.repo
# as its only source, and zypper, with it added, each install absval into
# an empty root, importing the key that the .repo names, and the program
# runs the dialogue; rpm -K there reports the package's signature.  Then
# with the next version's packages added, each refuses them, saying why,
# and changes nothing, while one byte of repomd.xml or of the new package
# is changed or another key signed the metadata; as it was made, each
# plain upgrade, with no refresh asked for, brings the next version once
# the client's copy of the metadata is as old as a day makes it (the
# .repo's expiry and autorefresh).  The server and the gpg-agent that dnf
# starts for the metadata's signature are stopped at the end.
# Given a published release's folder, PUBLISHED, signed with KEY, a key of
# the caller's gpg, it tries that folder's repository, .repo and key in
# place of one it makes, and adds the next version signed with KEY.
#   check.sh build=DIR... next=DIR tests=TEST_BINARY [published=DIR key=KEY]
# where next holds the next version's builds, by target.
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build=() next='' tests='' published='' key=''
named_values "$@"
required next tests
[ -z "$published" ] || required key
# The repository of this version, served on 127.0.0.1 (a copy of it in
# first/), and a copy with the next version added (made/).
serve_repositories() {
    echo "== a key of the check's own, or the release's, and another"
    declare -gA other
    throwaway_keys key other
    other_gpg=(gpg --homedir "${other[home]}" --batch --yes)
    echo "== the repository, served on 127.0.0.1"
    site=$scratch/site
    serve "$site" url
    if [ -n "$published" ]; then
        published_repository rpm "$published" "$site" "$url"
    else
        "$here/repository.sh" dir="$site" url="$url" key="$key" "${these_packages[@]/#/rpm=}"
    fi
    cp -a "$site" "$scratch/first"
    echo "== the next version added, to a copy of the repository"
    cp -a "$site" "$scratch/made"
    "$here/repository.sh" dir="$scratch/made" url="$url" key="$key" "${next_packages[@]/#/rpm=}"
    local file
    for file in "${these_packages[@]}" "${next_packages[@]}"; do
        [ -s "$scratch/made/rpm/$(basename "$file")" ] || fail "the repository lacks $(basename "$file")"
    done
}

# How each client installs, takes the next version and refuses: dnf with
# the .repo as its only source, zypper with it added (and the key that it
# names trusted, as a user answers the question), each into a root of its
# own.
clients=(dnf zypper)
dnf=(dnf -y --installroot="$scratch/dnf-root" --releasever=1 --setopt=reposdir="$scratch/repos.d"
     --setopt=cachedir="$scratch/cache" --setopt=install_weak_deps=0
     --setopt=skip_if_unavailable=False)
zypper=(zypper --non-interactive --gpg-auto-import-keys --root "$scratch/zypper-root")
client_install() { # CLIENT
    case $1 in
    dnf) "${dnf[@]}" install absval ;;
    zypper) "${zypper[@]}" addrepo "$url/absval.repo" && "${zypper[@]}" install absval ;;
    esac
}
client_upgrade() { # CLIENT
    case $1 in
    dnf) "${dnf[@]}" --refresh upgrade absval ;;
    zypper) "${zypper[@]}" refresh --force && "${zypper[@]}" update absval ;;
    esac
}
client_refresh() { # CLIENT
    case $1 in
    dnf) "${dnf[@]}" --refresh makecache ;;
    zypper) "${zypper[@]}" refresh --force ;;
    esac
}
# The plain upgrade of a user, with no refresh asked for, once the
# metadata that CLIENT keeps is as old as a day makes it: dnf's files in
# its cache dated a day back, and its .repo, which it added before, a
# minute earlier (dnf also takes metadata older than its .repo for
# expired); zypper, whose raw cache keeps its time inside, with no delay
# before it refreshes (its own is ten minutes).
plain_upgrade() { # CLIENT
    local day_ago=$(($(date +%s) - 86400))
    case $1 in
    dnf)
        find "$scratch/cache" -exec touch -h -d "@$day_ago" {} +
        touch -d "@$((day_ago - 60))" "$scratch/repos.d/absval.repo"
        "${dnf[@]}" upgrade absval ;;
    zypper)
        printf '[main]\nrepo.refresh.delay = 0\n' > "$scratch/zypp.conf"
        ZYPP_CONF=$scratch/zypp.conf "${zypper[@]}" update absval ;;
    esac
}
# Sets the variable OUT to the version of absval installed in CLIENT's
# root, or to none.
version_installed() { # CLIENT OUT
    local -n _installed=$2
    _installed=$(rpm --root "$scratch/$1-root" -q --qf '%{VERSION}' absval 2> /dev/null) || _installed=none
}

# Spoils the served repository in the way WAY, and sets the variable
# SAID to what CLIENT says when it refuses it.
repomd=rpm/repodata/repomd.xml
spoil() { # WAY CLIENT SAID
    local -n _said=$3
    local said_dnf said_zypper
    case $1 in
    repomd)
        sed -i '0,/<revision>\([0-9]\)/s//<revision>X/' "$site/$repomd"
        said_dnf="repomd.xml GPG signature verification error: Bad GPG signature"
        said_zypper="Signature verification failed for file 'repomd.xml'"
        ;;
    package)
        # One byte near the end, in the package's payload.
        local file=$site/rpm/${about[new_package]} size
        size=$(stat -c %s "$file")
        printf 'X' | dd of="$file" bs=1 seek=$((size - 100)) conv=notrunc status=none
        said_dnf="checksum doesn't match"
        said_zypper="seems to be corrupted during transfer"
        ;;
    other_key)
        "${other_gpg[@]}" --local-user "${other[key]}" --armor --detach-sign --output "$site/$repomd.asc" \
            "$site/$repomd" 2> /dev/null
        said_dnf="repomd.xml GPG signature verification error"
        said_zypper="from repository 'absval' is signed with an unknown key"
        ;;
    esac
    if [ "$2" = dnf ]; then _said=$said_dnf; else _said=$said_zypper; fi
}

# CLIENT installs absval into an empty root of its own from the
# repository of this version; rpm -K reports its signature; it runs.
install_into_empty_root() { # CLIENT
    echo "== $1: installed into an empty root"
    local root=$scratch/$1-root installed
    mkdir -p "$root"
    rm -rf "$site" && cp -a "$scratch/first" "$site"
    # shellcheck disable=SC2310 # its status is the client's, and judged here
    client_install "$1" > "$scratch/client.log" 2>&1 ||
        { cat "$scratch/client.log"; fail "$1 could not install absval"; }
    version_installed "$1" installed
    [ "$installed" = "${about[old_version]}" ] || fail "$1 installed $installed, not ${about[old_version]}"
    rpm --root "$root" -K "$site/rpm/$(basename "${these_packages[0]}")" > "$scratch/rpm-k" 2>&1 || true
    grep -q ": digests signatures OK$" "$scratch/rpm-k" ||
        fail "rpm -K does not report the signature: $(cat "$scratch/rpm-k")"
    cat "$scratch/rpm-k"
    runs_the_dialogue "$tests" --program="$root/usr/bin/absval" "${emulator[@]/#/--launcher=}"
    echo "$1 installed ${about[old_version]} from $url/rpm"
}

# CLIENT refuses the repository with the next version, spoiled each
# way, saying why, and leaves this version installed.
refuse_spoiled() { # CLIENT
    local way said status installed
    for way in repomd package other_key; do
        echo "== $1: refused, $way"
        rm -rf "$site" && cp -a "$scratch/made" "$site"
        spoil "$way" "$1" said
        if diff -rq "$site" "$scratch/made" > /dev/null; then fail "spoiling the repository ($way) changed nothing"; fi
        status=0
        # shellcheck disable=SC2310 # its status is the client's, and judged here
        client_upgrade "$1" > "$scratch/refused.log" 2>&1 || status=$?
        [ "$status" != 0 ] || { cat "$scratch/refused.log"; fail "$1 took the spoiled repository ($way)"; }
        grep -F -- "$said" "$scratch/refused.log" || { cat "$scratch/refused.log"; fail "$1 did not say \"$said\""; }
        version_installed "$1" installed
        [ "$installed" = "${about[old_version]}" ] || fail "after the refusal, $installed is installed"
    done
}

# CLIENT, holding this version's metadata, upgrades plainly from the
# repository as it was made, as a day later, and the next version runs.
upgrade_plainly() { # CLIENT
    local root=$scratch/$1-root installed
    echo "== $1: upgraded from the repository as it was made, as a day later, with no refresh asked for"
    # The client's copy of the metadata is first the last release's, as a
    # user's is when the next one is published.
    rm -rf "$site" && cp -a "$scratch/first" "$site"
    # shellcheck disable=SC2310 # its status is the client's, and judged here
    client_refresh "$1" > "$scratch/client.log" 2>&1 || { cat "$scratch/client.log"; fail "$1 could not refresh"; }
    rm -rf "$site" && cp -a "$scratch/made" "$site"
    # shellcheck disable=SC2310 # its status is the client's, and judged here
    plain_upgrade "$1" > "$scratch/client.log" 2>&1 || { cat "$scratch/client.log"; fail "$1 could not upgrade"; }
    cat "$scratch/client.log"
    version_installed "$1" installed
    [ "$installed" = "${about[new_version]}" ] || fail "$1 left $installed, not ${about[new_version]}"
    runs_the_dialogue "$tests" --program="$root/usr/bin/absval" "${emulator[@]/#/--launcher=}"
    echo "$1 upgraded to ${about[new_version]} from $url/rpm; each spoiled repository refused, and nothing changed"
}

main() {
    declare -ga these_packages next_packages
    declare -gA about
    this_and_next these_packages next_packages about rpm rpm_architecture "$(uname -m)" "$next" "${build[@]}"
    serve_repositories
    read_facts "${about[native_build]}"
    mkdir -p "$scratch/repos.d"
    cp "$site/absval.repo" "$scratch/repos.d/"
    local client
    for client in "${clients[@]}"; do
        install_into_empty_root "$client"
        refuse_spoiled "$client"
        upgrade_plainly "$client"
    done
}

main
