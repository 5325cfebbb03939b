#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the facts of the builds, which read_facts assigns
# The manifests of a release for winget-pkgs, in
# FOLDER/releases/VERSION/winget/, made by manifests.py from the
# installers of the BUILDs as that folder holds them, each address in
# them at URL; the version, the date and the texts are those of the build
# in FACTS, and the license they name is LICENSE.txt beside them.
#   publish.sh folder=DIR facts=DIR url=URL build=DIR...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
folder='' facts='' url='' build=()
named_values "$@"
required folder facts url build
read_facts "$facts"
downloads=$folder/releases/$version
release_packages msi winget_architecture "$folder" msis "${build[@]}"
[ -s "$downloads/LICENSE.txt" ] || fail "$downloads holds no LICENSE.txt, which the manifests name"
"$here/manifests.py" out="$downloads/winget" url="$url" version="$version" \
    date="$(date -u -d "@$epoch" +%F)" vendor="$vendor" summary="$summary" summary_nl="$summary_nl" \
    description="$description" changelog="$source_dir/CHANGELOG.md" license_url="$url/releases/$version/LICENSE.txt" \
    "${msis[@]/#/msi=}"
find "$downloads/winget" -type f | sort
