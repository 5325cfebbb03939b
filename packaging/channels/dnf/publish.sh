#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the facts of the builds, which read_facts assigns
# The RPM repository of a release, in FOLDER/rpm: the RPMs of the BUILDs,
# as the release's folder FOLDER/releases/VERSION holds them (VERSION is
# that of the build in FACTS), with the packages already in FOLDER/rpm
# (the last release's), made with repository.sh, its source naming URL.
# With KEY the RPMs are signed, and the release's downloads are then the
# signed ones, each with its .sha256 made again.
#   publish.sh folder=DIR facts=DIR url=URL [key=KEY] build=DIR...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
folder='' facts='' url='' key='' build=()
named_values "$@"
required folder facts url build
read_facts "$facts"
downloads=$folder/releases/$version
rpms=()
for dir in "${build[@]}"; do
    build_fact "$dir" package_rpm rpm
    [ -n "$rpm" ] || fail "the build $dir makes no RPM"
    rpms+=("$rpm")
done
"$here/repository.sh" dir="$folder" url="$url" key="$key" "${rpms[@]/#/rpm=$downloads/}"
[ -n "$key" ] || exit 0
for name in "${rpms[@]}"; do
    cp "$folder/rpm/$name" "$downloads/$name"
    (cd "$downloads" && sha256sum "$name" > "$name.sha256")
done
