#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the Windows installer of a build as Windows would take it: its
# checksum; its tables, read with msitools (the product, its version and
# vendor, the upgrade code, which must never change for a platform, the
# install folder, the files, the Start menu shortcut); then, under Wine in
# a 64-bit prefix of its own in the folder INSTALLED, a silent install
# (the files, the shortcut, the entry in Add or remove programs).  The
# dialogue tests then run the installed program there, and remove.sh
# uninstalls it.  The prefix is made with the build's 64-bit Wine loader
# (wine64), and its wineserver stays for them.  The packages are the
# build's, or those made again of it in PACKAGES_IN (the signed ones,
# tests/release/authenticode.sh).
#   check.sh build=DIR tests=TEST_BINARY installed=DIR [packages_in=DIR]
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' installed='' packages_in=''
named_values "$@"
required build tests installed
read_facts "$build"
packages_in=${packages_in:-$build}
# The upgrade codes are written out: a platform's must never change, or
# the next version would not replace this one.  The rest is the build's
# platform, as cmake/modules/platform.cmake names it: a 32-bit program
# goes to the 32-bit Program Files of a 64-bit Windows, and says so in its
# name, as both may be installed.
case $msi_platform in
x64) upgrade_code="{67C04E08-1518-5F91-AA3D-2077F382E387}" ;;
x86) upgrade_code="{ED90DD04-DCEE-575C-9F70-495A36FF95BC}" ;;
*) fail "no upgrade code known for the platform $msi_platform" ;;
esac
template="$msi_template;1033" folder=$windows_folder product=$windows_product
name=$package_msi
msi=$packages_in/$name

echo "== the checksum"
(cd "$packages_in" && sha256sum -c "$name.sha256")

echo "== the tables"
msiinfo suminfo "$msi" | tee "$scratch/suminfo"
for line in "Subject: absval $version" "Author: $vendor" "Template: $template"; do
    grep -qxF "$line" "$scratch/suminfo" || fail "the summary has no $line"
done
msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' 'NR > 3 { print $1 "=" $2 }' > "$scratch/properties"
for property in ProductName="$product" ProductVersion="$version" "Manufacturer=$vendor" \
                UpgradeCode="$upgrade_code" ARPPRODUCTICON=absval.ico; do
    # The upgrade code of a platform never changes, or the next version
    # would not replace this one.
    grep -qxF "$property" "$scratch/properties" || fail "the installer's properties have no $property"
done
product_code=$(sed -n 's/^ProductCode=//p' "$scratch/properties")
# A later version installed refuses this one, saying so.
msiinfo export "$msi" LaunchCondition | tr -d '\r' > "$scratch/conditions"
grep -qxF "NOT WIX_DOWNGRADE_DETECTED	A later version of absval is already installed. Remove it first to install this one." \
    "$scratch/conditions" || fail "no refusal of a downgrade: $(cat "$scratch/conditions")"
[[ $product_code =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "ProductCode is $product_code"
msiinfo export "$msi" Directory | tr -d '\r' > "$scratch/directories"
grep -qP "^INSTALLDIR\t(ProgramFiles64Folder|ProgramFilesFolder)\tabsval$" "$scratch/directories" ||
    fail "no INSTALLDIR absval under Program Files: $(cat "$scratch/directories")"
if [ "$msi_platform" = x64 ]; then program_files=ProgramFiles64Folder; else program_files=ProgramFilesFolder; fi
grep -qP "^INSTALLDIR\t$program_files\t" "$scratch/directories" || fail "INSTALLDIR is not in $program_files"
msiinfo export "$msi" File | tr -d '\r' | awk -F '\t' 'NR > 3 { print $3 }' | LC_ALL=C sort > "$scratch/files"
# Each language's README, by the name it declares, and manual.
LC_ALL=C sort <<LIST | diff -u - "$scratch/files" || fail "the installer holds other files"
LICENSE.txt
README.txt
THIRD-PARTY-NOTICES.txt
absval.exe
absval.txt
$(for i in "${!languages[@]}"; do echo "${language_readmes[i]}"; echo "absval.${languages[i]}.txt"; done)
LIST
msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F '\t' 'NR > 3 { print $2, $3, $5 }' > "$scratch/shortcuts"
[ "$(cat "$scratch/shortcuts")" = "ProgramMenuFolder $product [INSTALLDIR]absval.exe" ] ||
    fail "the shortcuts are: $(cat "$scratch/shortcuts")"
# The icon of Add or remove programs and of the shortcut: a Windows icon.
msiinfo extract "$msi" Icon.absval.ico > "$scratch/absval.ico" 2> /dev/null || true
file -b "$scratch/absval.ico" | grep -q '^MS Windows icon resource' ||
    fail "the installer holds no icon absval.ico: $(file -b "$scratch/absval.ico")"
echo "$name: absval $version by $vendor, $product_code, upgrade code $upgrade_code"

echo "== installed under Wine, in a 64-bit prefix"
installed_folder "$installed" "$tests"
wine_dir=$installed
# shellcheck source=../../lib/wine-prefix.sh
source "$lib/wine-prefix.sh"
install() { # FILE
    msiexec /i "$1"
    [ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /i $1 failed (status $status)"; }
}
# A 32-bit installer's keys are in the 32-bit view of the registry.
uninstall_key="$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
our_key="$windows_software_key\\absval"
program_folder="$WINEPREFIX/drive_c/$folder/absval"

install "$msi"
(cd "$program_folder" && LC_ALL=C ls) > "$scratch/installed"
diff -u "$scratch/files" "$scratch/installed" || fail "C:\\$folder\\absval holds other files"
# Its texts, marked as Notepad reads them.
for text in "$program_folder"/*.txt; do
    # shellcheck disable=SC2310 # it fails the check itself; its status says whether the mark is there
    windows_text_marked "$text" || true
done
shortcut=
for menu in "${start_menus[@]}"; do
    if [ -f "$menu/$product.lnk" ]; then shortcut=$menu/$product.lnk; fi
done
[ -n "$shortcut" ] || fail "no Start menu shortcut $product.lnk"
wine_run reg query "$uninstall_key"
[ "$status" = 0 ] || { cat "$scratch/wine-run.log"; fail "no uninstall entry $uninstall_key"; }
tr -d '\r' < "$scratch/wine-run.log" | tee "$scratch/entry"
for value in "DisplayName	REG_SZ	$product" "DisplayVersion	REG_SZ	$version" "Publisher	REG_SZ	$vendor" \
             "InstallLocation	REG_SZ	C:\\$folder\\absval\\"; do
    name=${value%%	*} rest=${value#*	}
    type=${rest%%	*} data=${rest#*	}
    grep -qxF "    $name    $type    $data" "$scratch/entry" || fail "the uninstall entry has no $name $type $data"
done
# Add or remove programs shows the product's icon, which Windows Installer
# keeps a copy of and names in the product's key: under its code packed
# (each group of the code reversed, the last two groups byte by byte).
hex=${product_code//[\{\}-]/}
packed=$(rev <<< "${hex:0:8}")$(rev <<< "${hex:8:4}")$(rev <<< "${hex:12:4}")$(sed -E 's/(.)(.)/\2\1/g' <<< "${hex:16}")
wine_run reg query "HKLM\\Software\\Classes\\Installer\\Products\\$packed" /v ProductIcon
icon=$(tr -d '\r' < "$scratch/wine-run.log" | sed -n 's/^ *ProductIcon *REG_SZ *//p')
[ -n "$icon" ] || { cat "$scratch/wine-run.log"; fail "the product names no icon"; }
wine_run winepath -u "$icon"
icon_file=$(tr -d '\r' < "$scratch/wine-run.log")
cmp -s "$icon_file" "$scratch/absval.ico" || fail "the product's icon, $icon, is not absval.ico"
wine_run reg query "$our_key"
[ "$status" = 0 ] || fail "no $our_key, the Start menu entry's key"
# The dialogue tests start the installed program in this prefix, with
# its server, which stays for them.
installed_launcher "$installed" env WINEPREFIX="$WINEPREFIX" WINEDEBUG="$WINEDEBUG" \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES" HOME="$HOME" "${emulator[@]}"
wine_stays=yes
echo "installed into $folder/absval with a Start menu entry and an uninstall entry"
