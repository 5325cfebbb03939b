#!/bin/bash
# SPDX-License-Identifier: MIT
# Removes the Arch Linux package that check.sh installed in the root of
# the folder INSTALLED, after the dialogue tests ran its program there:
# the root is empty again, and pacman then knows no absval.  The folder
# goes with it.
#   remove.sh build=DIR installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
# shellcheck source=pacman.sh
source "$(dirname "$0")/pacman.sh"
build='' installed=''
named_values "$@"
required build installed
read_facts "$build"
[ -d "$installed/db/local" ] || fail "no pacman database in $installed: the package was not installed"
pacman_root "$installed"
"${pacman[@]}" -R --noprogressbar absval
find "$root" -mindepth 1 > "$scratch/left"
test ! -s "$scratch/left" || fail "removing left these behind: $(tr '\n' ' ' < "$scratch/left")"
if "${pacman[@]}" -Q absval > "$scratch/query" 2>&1; then fail "absval is still installed"; fi
grep -qxF "error: package 'absval' was not found" "$scratch/query" ||
    fail "pacman -Q absval failed otherwise: $(cat "$scratch/query")"
rm -rf "$installed"
echo "removed, leaving the root empty"
