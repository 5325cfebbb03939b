#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Makes the folder of a release, ARTIFACTS, from the packages of the
# BUILDs that the release checks proved.  In releases/VERSION/, the
# release's own folder: the downloads that each build's facts name, and
# the source tarball of the build of FACTS, each with its .sha256 (one
# that two builds make, the C library's source, must be the same), COUNT
# of them, and SHA256SUMS over all of them, checked there as a user checks
# a download; and the license, LICENSE.txt.  Then each channel that
# CHANNELS names (release/CMakeLists.txt writes it from
# packaging/channels/*/channel.cmake) adds its part with its publish.sh,
# given the builds of the kinds it is made of: the apt and RPM
# repositories at the top of the folder, with their sources and key, and
# with the packages of the releases before, from the folder PREVIOUS, the
# last release's as published, where given, which must be whole
# (previous-release.py); the manifests of winget and Scoop.  The build in
# FACTS gives the release's version and time.
#
# Without KEY it leaves them unsigned, as the release checks make them
# (release.artifacts).  With KEY, an OpenPGP key of gpg's, it publishes:
#   - with CODE_CERT and CODE_KEY, an Authenticode certificate and its key,
#     and a timestamp authority (TIMESTAMP_URL, or TIMESTAMP_CERT and
#     TIMESTAMP_KEY), cpack makes each Windows build's packages again, its
#     absval.exe and installer signed (cmake/scripts/cpack-authenticode.cmake);
#   - the channels sign with KEY what they sign (the repositories' indexes,
#     the RPMs), and SHA256SUMS is signed (SHA256SUMS.asc);
# and then checks the folder as its users meet it: every signature, with
# the key's public part beside the release, and the Authenticode ones with
# the certificate authorities of CODE_CA; each signed download, its
# signatures set aside, is the proved one (signatures-aside.py); and,
# given the next version's builds in NEXT, as the target publish always
# gives them, each channel's check.sh tries it as its users meet it: the
# repositories, served on 127.0.0.1, install, upgrade to the next version
# and refuse what is changed (in a copy of BASE, a clean Debian root,
# with the test binary TESTS); the manifests hold to their formats and
# install under Wine.  The rehearsal's publication of the next version,
# which has no version after it, has its repositories tried by the
# upload of it instead (publication.sh).
# It makes the folder aside, in a new folder beside ARTIFACTS, and puts
# it in place at its end, with the mark .absval-publication that lists
# every file it wrote.  A folder ARTIFACTS that is there already is
# replaced only where it is empty or an earlier publication made it and
# it holds nothing else; any other is refused before anything is made,
# and so are an ARTIFACTS inside PREVIOUS or holding it.  One publication
# at a time writes beside ARTIFACTS: ARTIFACTS.lock, which flock holds,
# names the one that runs.  Every path it is given is made absolute.
#   publish.sh build=DIR... artifacts=DIR count=N url=URL facts=DIR channels=FILE
#              [key=KEY [next=DIR tests=TEST_BINARY base=FILE] [previous=DIR]
#               [code_cert=PEM code_key=PEM code_ca=PEM
#                (timestamp_url=URL | timestamp_cert=PEM timestamp_key=PEM)]]
# shellcheck source=../packaging/lib/common.sh
source "$(dirname "$0")/../packaging/lib/common.sh"
# shellcheck disable=SC2034 # base, which channel_words reads by its name
build=() artifacts='' count='' key='' url='' facts='' channels='' previous='' next='' tests='' base=''
code_cert='' code_key='' code_ca='' timestamp_url='' timestamp_cert='' timestamp_key=''
named_values "$@"
required build artifacts count url facts channels
[ -z "$next" ] || required key tests base
[ -s "$channels" ] || fail "no channels in $channels"
# shellcheck source=/dev/null
source "$channels"
[ ${#channels[@]} -gt 0 ] || fail "$channels names no channel"
mark=.absval-publication

# Makes each path among the words absolute, so that no later step reads
# it from another folder.
absolute_words() {
    local name i
    for name in artifacts facts previous next tests base code_cert code_key code_ca timestamp_cert timestamp_key; do
        [ -z "${!name}" ] || printf -v "$name" '%s' "$(realpath -m -- "${!name}")"
    done
    for i in "${!build[@]}"; do
        build[i]=$(realpath -m -- "${build[i]}")
    done
}

# The settings that the configure checked, checked again in its words:
# they may have changed since (a key gone from gpg, a file moved).
check_settings() {
    local problems
    problems=$(cmake -DVERSION="$version" -DSIGNING_KEY="$key" -DREPOSITORY_URL="$url" -DPREVIOUS_RELEASE="$previous" \
        -DARTIFACTS="$artifacts" -DCODE_SIGNING_CERT="$code_cert" -DCODE_SIGNING_KEY="$code_key" \
        -DCODE_SIGNING_CA="$code_ca" -DTIMESTAMP_URL="$timestamp_url" -DTIMESTAMP_CERT="$timestamp_cert" \
        -DTIMESTAMP_KEY="$timestamp_key" -P "$here/../cmake/scripts/release-settings.cmake" 2>&1) ||
        fail "the settings could not be checked: $problems"
    [ -z "$problems" ] || fail "The release cannot be published with these settings:"$'\n'"$problems"
}

# Succeeds where the folder DIR is one that a publication may replace:
# empty, or made by one and holding only the files its mark lists.
made_by_a_publication() { # DIR
    [ -n "$(find "$1" -mindepth 1 -maxdepth 1 -print -quit)" ] || return 0
    [ -f "$1/$mark" ] || return 1
    (cd "$1" && find . -mindepth 1 ! -path "./$mark" | LC_ALL=C sort) | cmp -s - "$1/$mark"
}

# Fails unless ARTIFACTS is missing or a folder that a publication may
# replace.
refuse_a_folder_not_ours() {
    [ -e "$artifacts" ] || [ -L "$artifacts" ] || return 0
    if [ ! -d "$artifacts" ] || [ -L "$artifacts" ]; then
        fail "$artifacts is there and is no folder: remove it or name another"
    fi
    # shellcheck disable=SC2310 # a question, whose status is its answer
    made_by_a_publication "$artifacts" ||
        fail "$artifacts holds files that no publication wrote (it has no $mark that lists them):" \
            "name a new folder, or empty it yourself"
}

# Takes the lock beside ARTIFACTS, refuses a folder that is not the
# publication's own, and makes the new folder, $work, beside it.
claim_folder() {
    local parent holder
    parent=$(dirname "$artifacts")
    mkdir -p -- "$parent" || fail "cannot make $parent, where $artifacts is to be made"
    if [ -n "$previous" ] &&
        [[ $artifacts == "$previous" || $artifacts == "$previous"/* || $previous == "$artifacts"/* ]]; then
        fail "artifacts=$artifacts and previous=$previous are one inside the other:" \
            "the publication is made beside the last release's folder, never in it"
    fi
    # Refused before anything is written, and again under the lock.
    refuse_a_folder_not_ours
    exec 9>> "$artifacts.lock" || fail "cannot write the lock $artifacts.lock: is $parent read-only?"
    if ! flock -n 9; then
        holder=$(cat "$artifacts.lock" 2> /dev/null) || true
        fail "another publication into $artifacts runs (${holder:-its lock names none}): wait for it to end"
    fi
    printf 'publish.sh, process %s, since %s\n' "$$" "$(date -u +%FT%TZ)" > "$artifacts.lock"
    refuse_a_folder_not_ours
    work=$(mktemp -d "$artifacts.new.XXXXXX") || fail "cannot make a folder beside $artifacts"
    # shellcheck disable=SC2016 # expanded at the exit
    at_exit 'rm -rf "$work"'
    release_dir=$work/releases/$version
    mkdir -p "$release_dir"
}

# The Windows packages, signed: cpack makes each build's again, into a
# folder of its own, from the files of the build, and each is held to be
# the proved one.
sign_windows_packages() {
    local dir system target sum
    mkdir "$signed"
    if [ -z "$code_cert" ]; then
        if [ -n "$key" ]; then
            echo "The Windows programs and installers are unsigned: ABSVAL_CODE_SIGNING_CERT names no certificate," \
                "and Windows shows \"Unknown publisher\""
        fi
        return 0
    fi
    for dir in "${build[@]}"; do
        build_fact "$dir" system system
        [ "$system" = Windows ] || continue
        build_fact "$dir" target target
        echo "== $target: its packages, signed with Authenticode"
        signed_windows_packages "$dir" "$signed/$target" "$code_cert" "$code_key" \
            "$timestamp_url" "$timestamp_cert" "$timestamp_key"
        for sum in "$signed/$target"/*.sha256; do
            "$here/signatures-aside.py" "${sum%.sha256}" "$dir/$(basename "${sum%.sha256}")"
        done
    done
}

# The downloads that the builds' facts name, signed where they were, and
# the source tarball, which the dist target made in the build of FACTS.
gather_downloads() {
    local sums dir target file sum there
    [ -s "$facts/absval-$version.tar.gz.sha256" ] || fail "$facts has not made the source tarball, absval-$version.tar.gz"
    sums=("$facts/absval-$version.tar.gz.sha256")
    for dir in "${build[@]}"; do
        build_fact "$dir" target target
        (read_facts "$dir"; downloads_of "$dir") > "$scratch/files"
        while IFS= read -r file; do
            if [ -e "$signed/$target/$(basename "$file").sha256" ]; then
                sums+=("$signed/$target/$(basename "$file").sha256")
            else
                sums+=("$file.sha256")
            fi
        done < "$scratch/files"
    done
    for sum in "${sums[@]}"; do
        file=${sum%.sha256}
        there=$release_dir/$(basename "$file")
        if [ -e "$there" ]; then
            cmp -s "$file" "$there" || fail "two builds make $(basename "$file"), and they differ"
        fi
        cp "$sum" "$file" "$release_dir/"
    done
}

# A bill of materials beside each package of the builds, NAME.cdx.json
# with its .sha256 (bill-of-materials.py), of the download as published:
# made once the RPMs are signed, and before SHA256SUMS, which lists them.
write_bills() {
    local dir kinds kind file
    echo "== the bills of materials"
    for dir in "${build[@]}"; do
        build_fact "$dir" packages kinds
        for kind in $kinds; do
            build_fact "$dir" "package_$kind" file
            [ -n "$file" ] || continue
            "$here/bill-of-materials.py" build="$dir" kind="$kind" download="$release_dir/$file" url="$url"
        done
    done
}

# SHA256SUMS over every download, each checked first as a user checks it,
# COUNT of them.
write_sums() {
    local sum found
    (cd "$release_dir" && find . -maxdepth 1 -type f -name '*.sha256' -printf '%f\n' | sort) > "$scratch/sums"
    : > "$release_dir/SHA256SUMS"
    while IFS= read -r sum; do
        (cd "$release_dir" && sha256sum -c "$sum")
        cat "$release_dir/$sum" >> "$release_dir/SHA256SUMS"
    done < "$scratch/sums"
    found=$(wc -l < "$scratch/sums")
    [ "$found" = "$count" ] || fail "$found artifacts, not $count: $(tr '\n' ' ' < "$scratch/sums")"
    echo "== SHA256SUMS"
    cat "$release_dir/SHA256SUMS"
    (cd "$release_dir" && sha256sum -c --strict SHA256SUMS)
}

# Every signature, checked as users check them, with the key's public
# part beside the release: SHA256SUMS.asc, the repositories' and the RPMs'.
check_signatures() {
    local keyring=$work/absval-archive-keyring.gpg file name checked dir
    echo "== the signatures, checked as users check them"
    gpgv --keyring "$keyring" "$release_dir/SHA256SUMS.asc" "$release_dir/SHA256SUMS" ||
        fail "SHA256SUMS.asc is not a signature of $key"
    gpgv --keyring "$keyring" "$work/apt/dists/stable/InRelease" ||
        fail "the repository's InRelease is not signed by $key"
    gpgv --keyring "$keyring" "$work/apt/dists/stable/Release.gpg" "$work/apt/dists/stable/Release" ||
        fail "the repository's Release.gpg is not signed by $key"
    gpg --batch --dearmor < "$work/absval-archive-key.asc" > "$scratch/rpm-key.gpg"
    gpgv --keyring "$scratch/rpm-key.gpg" "$work/rpm/repodata/repomd.xml.asc" "$work/rpm/repodata/repomd.xml" ||
        fail "repomd.xml.asc is not a signature of $key"
    rpm --dbpath "$scratch/rpmdb" --import "$work/absval-archive-key.asc" 2> /dev/null
    for file in "$release_dir"/absval-*.rpm; do
        name=$(basename "$file")
        checked=$(rpm --dbpath "$scratch/rpmdb" -K "$file" 2> /dev/null) || true
        [[ $checked == *": digests signatures OK" ]] || fail "$name is not signed by $key: $checked"
        for dir in "${build[@]}"; do
            [ ! -e "$dir/$name" ] || "$here/signatures-aside.py" "$file" "$dir/$name"
        done
    done
}

# Each Windows program and installer, as Windows checks it, against the
# authorities of CODE_CA: the zips and installers of the Windows builds.
check_authenticode() {
    local windows=0 dir system msi zip exe
    [ -n "$code_cert" ] || return 0
    for dir in "${build[@]}"; do
        build_fact "$dir" system system
        [ "$system" = Windows ] || continue
        build_fact "$dir" package_msi msi
        build_fact "$dir" package_zip zip
        if [ -n "$msi" ]; then
            authenticode_verify "$release_dir/$msi" "$code_ca"
            echo "$msi: signed with Authenticode, timestamped"
            windows=$((windows + 1))
        fi
        if [ -n "$zip" ]; then
            rm -rf "$scratch/zip" && mkdir "$scratch/zip"
            (cd "$scratch/zip" && unzip -q "$release_dir/$zip")
            find "$scratch/zip" -name '*.exe' > "$scratch/exes"
            [ -s "$scratch/exes" ] || fail "$zip holds no program to verify"
            while IFS= read -r exe; do
                authenticode_verify "$exe" "$code_ca"
                echo "$zip: ${exe#"$scratch/zip/"}: signed with Authenticode, timestamped"
            done < "$scratch/exes"
            windows=$((windows + 1))
        fi
    done
    [ "$windows" -gt 0 ] || fail "no Windows download was signed"
}

# Puts the new folder in place of ARTIFACTS, with its mark, once nothing
# else has come into the old one meanwhile.
put_in_place() {
    local old=''
    (cd "$work" && find . -mindepth 1 | LC_ALL=C sort) > "$scratch/written"
    mv "$scratch/written" "$work/$mark"
    if [ -e "$artifacts" ]; then
        # shellcheck disable=SC2310 # a question, whose status is its answer
        made_by_a_publication "$artifacts" || fail "$artifacts changed while the publication ran: it is left as it was"
        old=$(mktemp -d "$artifacts.old.XXXXXX")
        mv "$artifacts" "$old/"
    fi
    mv "$work" "$artifacts"
    [ -z "$old" ] || rm -rf "$old"
}

# Sets the array OUT to the words build=DIR of the builds that make a
# kind of package that the channel NAME is made of.
channel_builds() { # NAME OUT
    local -n _builds=$2
    local dir made kind
    _builds=()
    for dir in "${build[@]}"; do
        build_fact "$dir" packages made
        for kind in ${channel_kinds[$1]}; do
            if [[ " $made " == *" $kind "* ]]; then
                _builds+=("build=$dir")
                break
            fi
        done
    done
    [ ${#_builds[@]} -gt 0 ] || fail "no build makes a package of the channel $1 (${channel_kinds[$1]})"
}

# Sets the array OUT to the words NAME=VALUE of this publication's words
# that WORDS names.
channel_words() { # OUT WORDS...
    local -n _words=$1
    local name
    shift
    _words=()
    for name in "$@"; do
        _words+=("$name=${!name}")
    done
}

# Each channel's part of the folder, made by its publish.sh: the
# repositories, with the packages of the releases before, which they
# keep, and the manifests.
publish_channels() {
    local name builds words
    if [ -n "$previous" ]; then
        echo "== the last release's packages"
        "$here/previous-release.py" "$previous" "$work"
    fi
    for name in "${channels[@]}"; do
        echo "== $name"
        channel_builds "$name" builds
        # shellcheck disable=SC2086 # the channel's words, one a name
        channel_words words ${channel_publish_words[$name]}
        "$packaging/channels/$name/publish.sh" folder="$work" facts="$facts" "${words[@]}" "${builds[@]}"
    done
    case $url in
    *.invalid | *.invalid/*)
        echo "The repository's URL, $url, is a placeholder: ABSVAL_REPOSITORY_URL names where the release is published" ;;
    esac
}

# Each channel as its users will meet it, tried by its check.sh in the
# folder made, all at once: the repositories, served on 127.0.0.1, and
# the manifests, with the next version's builds to upgrade to.
try_channels() {
    local name builds words jobs=()
    echo "== the channels, as users meet them"
    for name in "${channels[@]}"; do
        channel_builds "$name" builds
        # shellcheck disable=SC2086 # the channel's words, one a name
        channel_words words ${channel_check_words[$name]}
        "$packaging/channels/$name/check.sh" published="$work" next="$next" tests="$tests" "${words[@]}" \
            "${builds[@]}" > "$scratch/$name.log" 2>&1 &
        jobs+=("$!:$scratch/$name.log")
    done
    wait_for_jobs "the published channels do not pass their checks" "${jobs[@]}"
}

main() {
    absolute_words
    read_facts "$facts"
    check_settings
    # gpg-agent asks for the key's passphrase with a pinentry on the
    # maintainer's terminal, once: every signature is made in the minutes
    # that follow, before the checks, within the agent's cache.
    if [ -n "$key" ] && [ -t 0 ]; then
        GPG_TTY=$(tty)
        export GPG_TTY
    fi
    claim_folder
    signed=$scratch/signed
    sign_windows_packages
    gather_downloads
    cp "$source_dir/LICENSE" "$release_dir/LICENSE.txt"
    publish_channels
    write_bills
    write_sums
    if [ -z "$key" ]; then
        put_in_place
        echo "The release is unsigned: publish signs it, with ABSVAL_SIGNING_KEY"
        return 0
    fi
    "$here/sign.sh" key="$key" file="$release_dir/SHA256SUMS"
    check_signatures
    check_authenticode
    # The folder goes in place, with its mark, only once every check of
    # it has passed: upload.sh takes no other.
    if [ -z "$next" ]; then
        put_in_place
        echo "published in $artifacts: every download signed and proved; with no next version, the repositories are not tried here"
        return 0
    fi
    try_channels
    put_in_place
    echo "published in $artifacts: every download signed and proved, the repositories and manifests tried as their users meet them"
}

main
