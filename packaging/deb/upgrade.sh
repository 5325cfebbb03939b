#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package of the build upgrades from the version before, as
# piuparts tries it in a clean Debian root.
#   upgrade.sh old=DEB old_version=V build=DIR
# shellcheck source=../../tests/release/common.sh
source "$(dirname "$0")/../../tests/release/common.sh"
old='' old_version='' build=''
named_values "$@"
required old old_version build
echo "== from $old_version"
"$release/piuparts.sh" build="$build" previous="$old"
