#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package of the build upgrades from the version before, as
# piuparts tries it in a clean Debian root.
# The version before is the one that release.next_version keeps in
# PREVIOUS.
#   upgrade.sh previous=DIR build=DIR tests=TEST_BINARY
# (piuparts runs none of the package's programs: the test binary, which
# every kind's upgrade.sh is given, is not used here)
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
# shellcheck disable=SC2034 # tests, given to every kind's upgrade.sh
previous='' build='' tests=''
named_values "$@"
required previous build
read_facts "$build"
declare -A before
previous_package "$previous" "$build" deb before
old=${before[package]} old_version=${before[version]}
echo "== from $old_version"
"$here/piuparts.sh" build="$build" previous="$old"
