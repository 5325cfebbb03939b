#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# The Arch Linux package of the build upgrades from the version before in
# an empty root: installed over it, pacman knows the new version, finds
# its files as the package has them, the program runs the dialogue, and
# removing it leaves the root empty.  The version before is the one that
# release.next_version keeps in PREVIOUS.
#   upgrade.sh previous=DIR build=DIR tests=TEST_BINARY
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
# shellcheck source=pacman.sh
source "$(dirname "$0")/pacman.sh"
previous='' build='' tests=''
named_values "$@"
required previous build tests
read_facts "$build"
declare -A before
previous_package "$previous" "$build" arch before
old=${before[package]} old_version=${before[version]}
pacman_root "$scratch/pacman"
"${pacman[@]}" -U --noprogressbar "$old"
"${pacman[@]}" -U --noprogressbar "$build/$package_arch"
installed=$("${pacman[@]}" -Q absval)
[ "$installed" = "absval $version-1" ] || fail "after the upgrade: $installed"
"${pacman[@]}" -Qkk absval > "$scratch/verify" || { cat "$scratch/verify"; fail "the upgraded files differ from the package"; }
runs_the_dialogue "$tests" --program="$root/usr/bin/absval" "${emulator[@]/#/--launcher=}"
"${pacman[@]}" -R --noprogressbar absval
find "$root" -mindepth 1 > "$scratch/left"
test ! -s "$scratch/left" || fail "removing left these behind: $(tr '\n' ' ' < "$scratch/left")"
echo "$installed: installed over $old_version, verified, ran, removed"
