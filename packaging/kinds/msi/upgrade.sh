#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# The installer of the next version replaces the one before, under Wine in
# a 64-bit prefix of its own: after it, Add or remove programs holds one
# entry of absval, of the new version, and the installed files are the new
# version's; the installer of the version before then refuses to go back
# (Windows Installer's fatal error, 1603) and changes nothing; removing the
# new version leaves nothing behind.  The new version is the build's, and
# the prefix is made with its 64-bit Wine loader.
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
previous_package "$previous" "$build" msi before
old=${before[package]} old_version=${before[version]}
new=$build/$package_msi
new_version=$version
# shellcheck source=../../lib/wine-prefix.sh
source "$lib/wine-prefix.sh"

for msi in "$old" "$new"; do
    msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductCode" { print $2 }'
done > "$scratch/codes"
{ read -r old_code; read -r new_code; } < "$scratch/codes"
if [ -z "$old_code" ] || [ -z "$new_code" ] || [ "$old_code" = "$new_code" ]; then
    fail "the product codes are \"$old_code\" and \"$new_code\""
fi
uninstall="$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
readme="$WINEPREFIX/drive_c/$windows_folder/absval/README.txt"
# Sets entries to the product codes of absval that Add or remove programs
# lists.
list_entries() {
    wine_run reg query "$uninstall"
    [ "$status" = 0 ] || { cat "$scratch/wine-run.log"; fail "reg query $uninstall failed ($status)"; }
    tr -d '\r' < "$scratch/wine-run.log" > "$scratch/uninstall"
    entries=$(grep -oF -e "$old_code" -e "$new_code" "$scratch/uninstall" | sort | tr '\n' ' ') || true
    entries=${entries% }
}
msiexec /i "$old"
[ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "$old does not install ($status)"; }
list_entries
[ "$entries" = "$old_code" ] || fail "after installing $old_version: $entries"
msiexec /i "$new"
[ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "$new does not install over $old_version ($status)"; }
list_entries
[ "$entries" = "$new_code" ] || fail "after the upgrade, Add or remove programs lists $entries"
wine_run reg query "$uninstall\\$new_code" /v DisplayVersion
tr -d '\r' < "$scratch/wine-run.log" > "$scratch/version"
grep -q "REG_SZ *$new_version$" "$scratch/version" || fail "the entry is not of $new_version: $(cat "$scratch/version")"
head -n 1 "$readme" | grep -q "^absval $new_version for Windows" || fail "the installed files are not $new_version's"
runs_the_dialogue "$tests" --program="$WINEPREFIX/drive_c/$windows_folder/absval/absval.exe" "${emulator[@]/#/--launcher=}"
echo "$old_version replaced by $new_version: one entry, $new_code, and it runs"

# Windows Installer's 1603, of which Wine's exit status keeps the low byte.
msiexec /i "$old"
case $status in
1603 | 67) ;;
*) cat "$scratch/msiexec.log"; fail "installing $old_version over $new_version ended with $status, not 1603" ;;
esac
list_entries
[ "$entries" = "$new_code" ] || fail "the refused downgrade changed the entries: $entries"
head -n 1 "$readme" | grep -q "^absval $new_version for Windows" || fail "the refused downgrade changed the files"
echo "$old_version over $new_version: refused, nothing changed"

msiexec /x "$new"
[ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /x failed ($status)"; }
list_entries
[ -z "$entries" ] || fail "removing it left $entries"
[ ! -e "$WINEPREFIX/drive_c/$windows_folder/absval" ] || fail "removing it left $windows_folder/absval"
echo "removed, nothing left"
check_home_untouched
