#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Makes the folder of a release, ARTIFACTS, from the packages of the
# BUILDs that the release checks proved.  In releases/VERSION/, the
# release's own folder: the downloads that each build's facts name, and
# the source tarball of the build of FACTS, each with its .sha256 (one
# that two builds make, the C library's source, must be the same), COUNT
# of them, and SHA256SUMS over all of them, checked there as a user checks
# a download; nothing else that a generator leaves beside them.  Beside
# them, the manifests that winget-pkgs and a Scoop bucket take, made from
# the Windows installers and zips (packaging/channels/winget/manifests.py,
# packaging/channels/scoop/manifest.py), and the license that they name,
# LICENSE.txt.  At the top of the
# folder, published at URL, which every release updates: the newest
# Scoop manifest, scoop/absval.json, where Scoop finds the next; the apt
# repository of the .deb packages (packaging/channels/apt/repository.sh) and the
# RPM repository of the RPMs (packaging/channels/dnf/repository.sh), with their
# sources and key, and with the packages of the releases before, from the
# folder PREVIOUS, the last release's as published, where given, which
# must be whole (previous-release.py).  The build in FACTS gives the
# release's time.
#
# Without KEY it leaves them unsigned, as the release checks make them
# (release.artifacts).  With KEY, an OpenPGP key of gpg's, it publishes:
#   - with CODE_CERT and CODE_KEY, an Authenticode certificate and its key,
#     and a timestamp authority (TIMESTAMP_URL, or TIMESTAMP_CERT and
#     TIMESTAMP_KEY), cpack makes each Windows build's packages again, its
#     absval.exe and installer signed (cmake/scripts/cpack-authenticode.cmake);
#   - the repositories' indexes and the RPMs are signed with KEY, and
#     SHA256SUMS (SHA256SUMS.asc);
# and then checks the folder as its users meet it: every signature, with
# the key's public part beside the release, and the Authenticode ones with
# the certificate authorities of CODE_CA; each signed download, its
# signatures set aside, is the proved one (signatures-aside.py); and,
# given the next version's builds in NEXT, as the target publish always
# gives them, the repositories, served on 127.0.0.1, install, upgrade to
# them and refuse what is changed, as packaging/channels/apt/check.sh (in a copy of
# BASE, a clean Debian root) and packaging/channels/dnf/check.sh try them (with the
# test binary TESTS), and the
# manifests, as packaging/channels/winget/check.sh and packaging/channels/scoop/check.sh
# try them.  The
# rehearsal's publication of the next version, which has no version after
# it, has its repositories tried by the upload of it instead
# (publication.sh).
#   publish.sh build=DIR... artifacts=DIR count=N url=URL facts=DIR
#              [key=KEY [next=DIR tests=TEST_BINARY base=FILE] [previous=DIR]
#               [code_cert=PEM code_key=PEM code_ca=PEM
#                (timestamp_url=URL | timestamp_cert=PEM timestamp_key=PEM)]]
# shellcheck source=../packaging/lib/common.sh
source "$(dirname "$0")/../packaging/lib/common.sh"
build=() artifacts='' count='' key='' url='' facts='' previous='' next='' tests='' base=''
code_cert='' code_key='' code_ca='' timestamp_url='' timestamp_cert='' timestamp_key=''
named_values "$@"
required build artifacts count url facts
[ -z "$next" ] || required key tests base
read_facts "$facts"
# The settings that the configure checked, checked again in its words:
# they may have changed since (a key gone from gpg, a file moved).
problems=$(cmake -DVERSION="$version" -DSIGNING_KEY="$key" -DREPOSITORY_URL="$url" -DPREVIOUS_RELEASE="$previous" \
    -DCODE_SIGNING_CERT="$code_cert" -DCODE_SIGNING_KEY="$code_key" -DCODE_SIGNING_CA="$code_ca" \
    -DTIMESTAMP_URL="$timestamp_url" -DTIMESTAMP_CERT="$timestamp_cert" -DTIMESTAMP_KEY="$timestamp_key" \
    -P "$here/../cmake/scripts/release-settings.cmake" 2>&1) || fail "the settings could not be checked: $problems"
[ -z "$problems" ] || fail "The release cannot be published with these settings:"$'\n'"$problems"
# gpg-agent asks for the key's passphrase with a pinentry on the
# maintainer's terminal, once: every signature is made in the minutes
# that follow, before the checks, within the agent's cache.
if [ -n "$key" ] && [ -t 0 ]; then
    GPG_TTY=$(tty)
    export GPG_TTY
fi
release_epoch=$epoch
release_dir=$artifacts/releases/$version

rm -rf "$artifacts"
mkdir -p "$release_dir"
# The Windows packages, signed: cpack makes each build's again, into a
# folder of its own, from the files of the build, and each is held to be
# the proved one.
signed=$scratch/signed
mkdir "$signed"
if [ -n "$code_cert" ]; then
    for dir in "${build[@]}"; do
        read_facts "$dir"
        [ "$system" = Windows ] || continue
        echo "== $target: its packages, signed with Authenticode"
        signed_windows_packages "$dir" "$signed/$target" "$code_cert" "$code_key" \
            "$timestamp_url" "$timestamp_cert" "$timestamp_key"
        made=("$signed/$target"/*.sha256)
        for sum in "${made[@]}"; do
            "$here/signatures-aside.py" "${sum%.sha256}" "$dir/$(basename "${sum%.sha256}")"
        done
    done
elif [ -n "$key" ]; then
    echo "The Windows programs and installers are unsigned: ABSVAL_CODE_SIGNING_CERT names no certificate," \
        "and Windows shows \"Unknown publisher\""
fi

# The downloads that the builds' facts name, and the source tarball, which
# the dist target made in the build of FACTS.
read_facts "$facts"
[ -s "$facts/absval-$version.tar.gz.sha256" ] || fail "$facts has not made the source tarball, absval-$version.tar.gz"
sums=("$facts/absval-$version.tar.gz.sha256")
for dir in "${build[@]}"; do
    read_facts "$dir"
    downloads_of "$dir" > "$scratch/files"
    mapfile -t files < "$scratch/files"
    for file in "${files[@]}"; do
        if [ -e "$signed/$target/$(basename "$file").sha256" ]; then
            sums+=("$signed/$target/$(basename "$file").sha256")
        else
            sums+=("$file.sha256")
        fi
    done
done
for sum in "${sums[@]}"; do
    file=${sum%.sha256}
    there=$release_dir/$(basename "$file")
    if [ -e "$there" ]; then
        cmp -s "$file" "$there" || fail "two builds make $(basename "$file"), and they differ"
    fi
    cp "$sum" "$file" "$release_dir/"
done

# The packages of the releases before, which the repositories keep.
if [ -n "$previous" ]; then
    echo "== the last release's packages"
    "$here/previous-release.py" "$previous" "$artifacts"
fi
echo "== the apt repository"
debs=("$release_dir"/absval_*.deb)
[ -e "${debs[0]}" ] || fail "no .deb among the artifacts"
"$packaging/channels/apt/repository.sh" dir="$artifacts" url="$url" epoch="$release_epoch" key="$key" "${debs[@]/#/deb=}"
case $url in
*.invalid | *.invalid/*)
    echo "The repository's URL, $url, is a placeholder: ABSVAL_REPOSITORY_URL names where the release is published" ;;
esac

echo "== the RPM repository"
rpms=("$release_dir"/absval-*.rpm)
[ -e "${rpms[0]}" ] || fail "no RPM among the artifacts"
"$packaging/channels/dnf/repository.sh" dir="$artifacts" url="$url" key="$key" "${rpms[@]/#/rpm=}"
# The downloads are the signed packages, which the sums are of.
if [ -n "$key" ]; then
    for file in "${rpms[@]}"; do
        name=$(basename "$file")
        cp "$artifacts/rpm/$name" "$file"
        (cd "$release_dir" && sha256sum "$name" > "$name.sha256")
    done
fi

cd "$release_dir"
find . -maxdepth 1 -type f -name '*.sha256' -printf '%f\n' | sort > "$scratch/sums"
: > SHA256SUMS
while IFS= read -r sum; do
    sha256sum -c "$sum"
    cat "$sum" >> SHA256SUMS
done < "$scratch/sums"
found=$(wc -l < "$scratch/sums")
[ "$found" = "$count" ] || fail "$found artifacts, not $count: $(tr '\n' ' ' < "$scratch/sums")"
echo "== SHA256SUMS"
cat SHA256SUMS
sha256sum -c --strict SHA256SUMS

echo "== the manifests of winget and Scoop"
# From the Windows builds' installers and zips, as published; with the
# license that they name beside them.
msis=() zips=() windows_builds=()
for dir in "${build[@]}"; do
    unset package_zip package_msi
    read_facts "$dir"
    [ "$system" = Windows ] || continue
    windows_builds+=("build=$dir")
    if [ -n "${package_msi:-}" ]; then msis+=("msi=$winget_architecture:$release_dir/$package_msi"); fi
    if [ -n "${package_zip:-}" ]; then zips+=("zip=$scoop_architecture:$release_dir/$package_zip"); fi
done
[ ${#msis[@]} -gt 0 ] || fail "no Windows installer for winget"
[ ${#zips[@]} -gt 0 ] || fail "no Windows zip for Scoop"
read_facts "$facts"
cp "$source_dir/LICENSE" "$release_dir/LICENSE.txt"
"$packaging/channels/winget/manifests.py" out="$release_dir/winget" url="$url" version="$version" \
    date="$(date -u -d "@$release_epoch" +%F)" vendor="$vendor" summary="$summary" summary_nl="$summary_nl" \
    description="$description" changelog="$source_dir/CHANGELOG.md" license_url="$url/releases/$version/LICENSE.txt" \
    "${msis[@]}"
mkdir "$release_dir/scoop"
"$packaging/channels/scoop/manifest.py" out="$release_dir/scoop/absval.json" url="$url" version="$version" \
    summary="$summary" license_url="$url/releases/$version/LICENSE.txt" "${zips[@]}"
# The newest release's, at the top, where checkver finds the next.
mkdir -p "$artifacts/scoop"
cp "$release_dir/scoop/absval.json" "$artifacts/scoop/absval.json"
find "$release_dir/winget" "$release_dir/scoop" -type f | sort

if [ -z "$key" ]; then
    echo "The release is unsigned: publish signs it, with ABSVAL_SIGNING_KEY"
    exit 0
fi
"$here/sign.sh" key="$key" file="$release_dir/SHA256SUMS"

echo "== the signatures, checked as users check them"
gpgv --keyring "$artifacts/absval-archive-keyring.gpg" "$release_dir/SHA256SUMS.asc" "$release_dir/SHA256SUMS" ||
    fail "SHA256SUMS.asc is not a signature of $key"
gpgv --keyring "$artifacts/absval-archive-keyring.gpg" "$artifacts/apt/dists/stable/InRelease" ||
    fail "the repository's InRelease is not signed by $key"
gpgv --keyring "$artifacts/absval-archive-keyring.gpg" "$artifacts/apt/dists/stable/Release.gpg" \
    "$artifacts/apt/dists/stable/Release" || fail "the repository's Release.gpg is not signed by $key"
gpg --batch --dearmor < "$artifacts/absval-archive-key.asc" > "$scratch/rpm-key.gpg"
gpgv --keyring "$scratch/rpm-key.gpg" "$artifacts/rpm/repodata/repomd.xml.asc" "$artifacts/rpm/repodata/repomd.xml" ||
    fail "repomd.xml.asc is not a signature of $key"
rpm --dbpath "$scratch/rpmdb" --import "$artifacts/absval-archive-key.asc" 2> /dev/null
for file in "${rpms[@]}"; do
    name=$(basename "$file")
    checked=$(rpm --dbpath "$scratch/rpmdb" -K "$release_dir/$name" 2> /dev/null) || true
    [[ $checked == *": digests signatures OK" ]] || fail "$name is not signed by $key: $checked"
    for dir in "${build[@]}"; do
        [ ! -e "$dir/$name" ] || "$here/signatures-aside.py" "$release_dir/$name" "$dir/$name"
    done
done
# Each Windows program and installer, as Windows checks it, against the
# authorities of CODE_CA: the zips and installers of the Windows builds.
if [ -n "$code_cert" ]; then
    windows=0
    for dir in "${build[@]}"; do
        unset package_zip package_msi
        read_facts "$dir"
        [ "$system" = Windows ] || continue
        if [ -n "${package_msi:-}" ]; then
            authenticode_verify "$release_dir/$package_msi" "$code_ca"
            echo "$package_msi: signed with Authenticode, timestamped"
            windows=$((windows + 1))
        fi
        if [ -n "${package_zip:-}" ]; then
            rm -rf "$scratch/zip" && mkdir "$scratch/zip"
            (cd "$scratch/zip" && unzip -q "$release_dir/$package_zip")
            find "$scratch/zip" -name '*.exe' > "$scratch/exes"
            [ -s "$scratch/exes" ] || fail "$package_zip holds no program to verify"
            while IFS= read -r exe; do
                authenticode_verify "$exe" "$code_ca"
                echo "$package_zip: ${exe#"$scratch/zip/"}: signed with Authenticode, timestamped"
            done < "$scratch/exes"
            windows=$((windows + 1))
        fi
    done
    [ "$windows" -gt 0 ] || fail "no Windows download was signed"
fi

if [ -z "$next" ]; then
    echo "published in $artifacts: every download signed and proved; with no next version, the repositories are not tried here"
    exit 0
fi
echo "== the repositories, as users meet them"
deb_builds=() rpm_builds=()
for dir in "${build[@]}"; do
    unset package_deb package_rpm
    read_facts "$dir"
    if [ -n "${package_deb:-}" ]; then deb_builds+=("build=$dir"); fi
    if [ -n "${package_rpm:-}" ]; then rpm_builds+=("build=$dir"); fi
done
"$packaging/channels/apt/check.sh" published="$artifacts" key="$key" base="$base" next="$next" tests="$tests" "${deb_builds[@]}" \
    > "$scratch/apt.log" 2>&1 &
apt=$!
"$packaging/channels/dnf/check.sh" published="$artifacts" key="$key" next="$next" tests="$tests" "${rpm_builds[@]}" \
    > "$scratch/dnf.log" 2>&1 &
dnf=$!
"$packaging/channels/winget/check.sh" published="$artifacts" url="$url" next="$next" tests="$tests" "${windows_builds[@]}" \
    > "$scratch/winget.log" 2>&1 &
winget=$!
"$packaging/channels/scoop/check.sh" published="$artifacts" url="$url" next="$next" tests="$tests" "${windows_builds[@]}" \
    > "$scratch/scoop.log" 2>&1 &
wait_for_jobs "the published repositories and manifests do not pass their checks" "$apt:$scratch/apt.log" \
    "$dnf:$scratch/dnf.log" "$winget:$scratch/winget.log" "$!:$scratch/scoop.log"
echo "published in $artifacts: every download signed and proved, the repositories and manifests tried as their users meet them"
