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
# shellcheck disable=SC2034 # facts, which the publication gives every channel
folder='' facts='' url='' key='' build=()
named_values "$@"
required folder facts url build
release_packages rpm '' "$folder" rpms "${build[@]}"
"$here/repository.sh" dir="$folder" url="$url" key="$key" "${rpms[@]/#/rpm=}"
[ -n "$key" ] || exit 0
for file in "${rpms[@]}"; do
    name=$(basename "$file")
    cp "$folder/rpm/$name" "$file"
    (cd "$(dirname "$file")" && sha256sum "$name" > "$name.sha256")
done
