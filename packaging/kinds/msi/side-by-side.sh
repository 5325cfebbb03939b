#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# The installers of every Windows platform, installed side by side under
# Wine in one 64-bit prefix of the check's own, as a 64-bit Windows takes
# both: each has its own entry in Add or remove programs, under its own
# name, and its own Start menu shortcut to its own program; removing
# either leaves the other whole (its files, shortcut and entry) and its
# program running the dialogue; removing both leaves nothing.
# The prefix is made with the first build's 64-bit Wine loader.
#   side-by-side.sh build=DIR build=DIR... tests=TEST_BINARY
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build=() tests=''
named_values "$@"
required tests
[ ${#build[@]} -ge 2 ] || fail "side by side needs the builds of two platforms, not ${#build[@]}"

# What each build's installer is and where it puts what: its file, its
# product code and name, its folder, its key of Add or remove programs
# and its shortcut.  A 32-bit installer's keys are in the 32-bit view of
# the registry.
msi=() code=() product=() folder=() entry=() shortcut=()
for dir in "${build[@]}"; do
    read_facts "$dir"
    file=$dir/$package_msi
    msiinfo export "$file" Property | tr -d '\r' > "$scratch/properties"
    msi+=("$file")
    code+=("$(awk -F '\t' '$1 == "ProductCode" { print $2 }' "$scratch/properties")")
    product+=("$(awk -F '\t' '$1 == "ProductName" { print $2 }' "$scratch/properties")")
    folder+=("$windows_folder/absval")
    entry+=("$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${code[-1]}")
    shortcut+=("${product[-1]}.lnk")
done
names=$(printf '%s\n' "${product[@]}" | sort -u | wc -l)
[ "$names" = "${#build[@]}" ] || fail "the installers do not have names of their own: ${product[*]}"
read_facts "${build[0]}"
# shellcheck source=../../lib/wine-prefix.sh
source "$lib/wine-prefix.sh"

# Fails unless the product of build I is installed whole: its files, its
# entry under its name, its shortcut to its program.
installed_whole() { # I
    local i=$1 lnk="" menu
    [ -f "$WINEPREFIX/drive_c/${folder[i]}/absval.exe" ] || fail "${product[i]}: no C:\\${folder[i]}\\absval.exe"
    wine_run reg query "${entry[i]}" /v DisplayName
    tr -d '\r' < "$scratch/wine-run.log" | grep -xF "    DisplayName    REG_SZ    ${product[i]}" > /dev/null ||
        fail "${product[i]}: no entry in Add or remove programs: $(cat "$scratch/wine-run.log")"
    for menu in "${start_menus[@]}"; do
        if [ -f "$menu/${shortcut[i]}" ]; then lnk=$menu/${shortcut[i]}; fi
    done
    [ -n "$lnk" ] || fail "${product[i]}: no Start menu shortcut ${shortcut[i]}"
    # A shortcut holds its target's path.
    grep -aqF "${folder[i]//\//\\}\\absval.exe" "$lnk" || fail "${product[i]}: ${shortcut[i]} is not to C:\\${folder[i]}"
}

# Fails where anything of the product of build I is left.
gone() { # I
    local i=$1 menu
    [ ! -e "$WINEPREFIX/drive_c/${folder[i]}" ] || fail "removing ${product[i]} left C:\\${folder[i]}"
    for menu in "${start_menus[@]}"; do
        [ ! -e "$menu/${shortcut[i]}" ] || fail "removing ${product[i]} left ${shortcut[i]}"
    done
    wine_run reg query "${entry[i]}"
    [ "$status" != 0 ] || fail "removing ${product[i]} left ${entry[i]}"
}

install() { # /i|/x I
    msiexec "$1" "${msi[$2]}"
    [ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec $1 ${msi[$2]} failed (status $status)"; }
}

echo "== all installed, side by side"
for i in "${!msi[@]}"; do install /i "$i"; done
for i in "${!msi[@]}"; do installed_whole "$i"; done
echo "installed: ${product[*]}"

# Each removed in turn, while the others stay, then put back.
for i in "${!msi[@]}"; do
    echo "== ${product[i]} removed"
    install /x "$i"
    gone "$i"
    for j in "${!msi[@]}"; do
        [ "$j" = "$i" ] && continue
        installed_whole "$j"
        read_facts "${build[j]}"
        runs_the_dialogue "$tests" --program="$WINEPREFIX/drive_c/${folder[j]}/absval.exe" \
            "${emulator[@]/#/--launcher=}"
    done
    echo "${product[i]} removed; the others whole and running"
    install /i "$i"
    installed_whole "$i"
done

echo "== all removed"
for i in "${!msi[@]}"; do install /x "$i"; done
for i in "${!msi[@]}"; do gone "$i"; done
echo "installed side by side, each removed without harm to the others, all removed"
check_home_untouched
