#!/bin/bash
# SPDX-License-Identifier: MIT
# Erases the RPM package that check.sh installed in the root of the folder
# INSTALLED, after the dialogue tests ran its program there: erasing
# leaves nothing behind, and rpm then knows no absval.  The folder goes
# with it.
#   remove.sh build=DIR installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' installed=''
named_values "$@"
required build installed
read_facts "$build"
root=$installed/root
options=(--root "$root" --dbpath /var/lib/rpm)
[ -d "$root/var/lib/rpm" ] || fail "no rpm database in $root: the package was not installed"
# Every rpm call on Debian warns that rpm is not Debian's package manager.
rpm "${options[@]}" -e absval 2>> "$scratch/rpm.log" || { cat "$scratch/rpm.log"; fail "rpm -e absval failed"; }
find "$root" -path "$root/var/lib/rpm" -prune -o \( -type f -o -type l \) -print > "$scratch/left"
test ! -s "$scratch/left" || fail "erasing left files behind: $(cat "$scratch/left")"
for dir in usr/share/doc/absval usr/share/licenses/absval; do
    [ ! -e "$root/$dir" ] || fail "erasing left /$dir behind"
done
# rpm -q says "not installed" with status 1; anything else is a failure of rpm.
status=0
rpm "${options[@]}" -q absval > "$scratch/query" 2>> "$scratch/rpm.log" || status=$?
case $status:$(cat "$scratch/query") in
0:*) fail "absval is still installed" ;;
"1:package absval is not installed") ;;
*) fail "rpm -q failed (status $status): $(cat "$scratch/query") $(tail -n 3 "$scratch/rpm.log")" ;;
esac
rm -rf "$installed"
echo "erased, leaving nothing behind"
