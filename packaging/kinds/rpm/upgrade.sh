#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# The RPM package of the build upgrades from the version before in a
# scratch root with a database of its own: installed over it, it verifies,
# runs the dialogue and erases, leaving nothing behind.
# The version before is the one that release.next_version keeps in
# PREVIOUS.
#   upgrade.sh previous=DIR build=DIR tests=TEST_BINARY
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
previous='' build='' tests=''
named_values "$@"
required previous build tests
read_facts "$build"
declare -A before
previous_package "$previous" "$build" rpm before
old=${before[package]} old_version=${before[version]}
new=$build/$package_rpm
root=$scratch/rpm-root
options=(--root "$root" --dbpath /var/lib/rpm)
mkdir "$root"
# Every rpm call on Debian warns that rpm is not Debian's package manager.
{
    rpm "${options[@]}" --initdb
    rpm "${options[@]}" -i "$old"
    rpm "${options[@]}" -U "$new"
} 2>> "$scratch/rpm.log"
installed=$(rpm "${options[@]}" -q absval 2>> "$scratch/rpm.log")
[ "$installed" = "absval-$version-1.$rpm_architecture" ] || fail "after the upgrade: $installed"
rpm "${options[@]}" -V absval 2>> "$scratch/rpm.log"
runs_the_dialogue "$tests" --program="$root/usr/bin/absval" "${emulator[@]/#/--launcher=}"
rpm "${options[@]}" -e absval 2>> "$scratch/rpm.log"
find "$root" -path "$root/var/lib/rpm" -prune -o \( -type f -o -type l \) -print > "$scratch/left"
test ! -s "$scratch/left" || fail "erasing left files behind: $(cat "$scratch/left")"
echo "$installed: installed over $old_version, verified, ran, erased"
