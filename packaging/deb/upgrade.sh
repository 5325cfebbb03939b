#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package of the build upgrades from the version before, as
# piuparts tries it in a clean Debian root.
#   upgrade.sh old=DEB old_version=V build=DIR tests=TEST_BINARY
# (piuparts runs none of the package's programs: the test binary, which
# every kind's upgrade.sh is given, is not used here)
# shellcheck source=../../tests/release/common.sh
source "$(dirname "$0")/../../tests/release/common.sh"
# shellcheck disable=SC2034 # tests, given to every kind's upgrade.sh
old='' old_version='' build='' tests=''
named_values "$@"
required old old_version build
echo "== from $old_version"
"$release/piuparts.sh" build="$build" previous="$old"
