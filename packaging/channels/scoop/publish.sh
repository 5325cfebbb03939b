#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the facts of the builds, which read_facts assigns
# The manifest of a release for a Scoop bucket,
# FOLDER/releases/VERSION/scoop/absval.json, made by manifest.py from the
# zips of the BUILDs as that folder holds them, each address in it at
# URL (VERSION and the summary are those of the build in FACTS); and the
# same at the top, FOLDER/scoop/absval.json, where the bucket's checkver
# finds the newest release.
#   publish.sh folder=DIR facts=DIR url=URL build=DIR...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
folder='' facts='' url='' build=()
named_values "$@"
required folder facts url build
read_facts "$facts"
downloads=$folder/releases/$version
release_packages zip scoop_architecture "$folder" zips "${build[@]}"
mkdir -p "$downloads/scoop" "$folder/scoop"
"$here/manifest.py" out="$downloads/scoop/absval.json" url="$url" version="$version" \
    summary="$summary" license_url="$url/releases/$version/LICENSE.txt" "${zips[@]/#/zip=}"
cp "$downloads/scoop/absval.json" "$folder/scoop/absval.json"
echo "$downloads/scoop/absval.json"
