#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Uninstalls the Windows installer that check.sh installed in the Wine
# prefix of the folder INSTALLED, after the dialogue tests ran its
# program there: silently, leaving nothing of absval behind (the program's
# folder, the Start menu shortcut, the uninstall entry and absval's own
# key) and nothing written into the prefix's home; then the prefix's
# server is stopped, and the folder goes.
#   remove.sh build=DIR installed=DIR [packages_in=DIR]
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' installed='' packages_in=''
named_values "$@"
required build installed
read_facts "$build"
packages_in=${packages_in:-$build}
msi=$packages_in/$package_msi
[ -d "$installed/wineprefix" ] || fail "no Wine prefix in $installed: the installer was not installed"
wine_dir=$installed
# shellcheck source=../../lib/wine-prefix.sh
source "$lib/wine-prefix.sh"
product_code=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductCode" { print $2 }')
[ -n "$product_code" ] || fail "$msi has no ProductCode"
program_folder="$WINEPREFIX/drive_c/$windows_folder/absval"
[ -e "$program_folder/absval.exe" ] || fail "absval is not installed in $program_folder"

msiexec /x "$msi"
[ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /x $msi failed (status $status)"; }
[ ! -e "$program_folder" ] || fail "removing it left $program_folder: $(ls "$program_folder")"
for menu in "${start_menus[@]}"; do
    [ ! -e "$menu/$windows_product.lnk" ] || fail "removing it left the shortcut $menu/$windows_product.lnk"
done
for key in "$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code" \
           "$windows_software_key\\absval"; do
    wine_run reg query "$key"
    [ "$status" != 0 ] || fail "removing it left $key"
done
check_home_untouched
{ wineserver -k; wineserver -w; } 2> /dev/null || true
rm -rf "$installed"
echo "removed: nothing of absval left"
