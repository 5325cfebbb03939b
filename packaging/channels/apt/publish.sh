#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the facts of the builds, which read_facts assigns
# The apt repository of a release, in FOLDER/apt: the .deb packages of
# the BUILDs, as the release's folder FOLDER/releases/VERSION holds them
# (VERSION and the time are those of the build in FACTS), with the
# packages already in FOLDER/apt (the last release's, which publish.sh
# put there), made with repository.sh, signed with KEY where given, its
# source naming URL.
#   publish.sh folder=DIR facts=DIR url=URL [key=KEY] build=DIR...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
folder='' facts='' url='' key='' build=()
named_values "$@"
required folder facts url build
read_facts "$facts"
release_packages deb '' "$folder" debs "${build[@]}"
"$here/repository.sh" dir="$folder" url="$url" epoch="$epoch" key="$key" "${debs[@]/#/deb=}"
