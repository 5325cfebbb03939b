#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Tries the winget manifests of the release published in PUBLISHED (at
# URL), as winget-pkgs' validation and winget take them, with the
# Windows builds BUILD...:
#   - verify.py holds them to the format, to the folder served on
#     127.0.0.1 (every address answers, each hash is its file's) and to
#     the MSIs (their ProductCode and Add or remove programs entry), and
#     refuses them with a hash changed, a ProductCode that is not the
#     MSI's, and an address that is not in the folder;
#   - each installer is installed under Wine as winget installs an MSI
#     (msiexec /i with /quiet /norestart): its uninstall entry holds the
#     DisplayName, Publisher and DisplayVersion of its
#     AppsAndFeaturesEntries, under its ProductCode, and Windows
#     Installer records it under its UpgradeCode; its program runs;
#   - the next version's manifests, made from the next version's builds
#     in NEXT, hold too, and their installers upgrade it as `winget
#     upgrade` would: the entry is then the next version's, the last
#     one's is gone, and uninstalling leaves none.
#   check.sh published=DIR url=URL next=DIR tests=TEST_BINARY build=DIR...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
published='' url='' next='' tests='' build=()
named_values "$@"
required published url next tests build
address=$url

# Sets the variable OUT to the folder of the version VERSION's manifests,
# as winget-pkgs takes it: manifests/<first letter>/<publisher>/<name>/<version>/
# in ROOT.
version_folder() { # ROOT VERSION OUT
    local -n _folder=$3
    _folder=$(find "$1/manifests" -mindepth 4 -maxdepth 4 -type d -name "$2")
    if [ -z "$_folder" ] || [ "$(wc -l <<< "$_folder")" != 1 ]; then fail "no one folder of winget manifests of $2 in $1"; fi
}

# The next version's manifests, made by this channel's publish.sh from its
# installers, in a folder served beside the published one: releases/NEXT/
# as the next release has it.
# Sets following to the next version and next_manifests to their folder.
next_version_manifests() {
    local dir target msi next_builds=()
    site=$scratch/site
    mkdir -p "$site/releases"
    ln -s "$published/releases/$this" "$site/releases/$this"
    for dir in "${build[@]}"; do
        build_fact "$dir" target target
        build_fact "$next/$target" version following
        build_fact "$next/$target" package_msi msi
        mkdir -p "$site/releases/$following"
        cp "$next/$target/$msi" "$next/$target/$msi.sha256" "$site/releases/$following/"
        next_builds+=("build=$next/$target")
    done
    cp "$published/releases/$this/LICENSE.txt" "$site/releases/$following/"
    # Made as the next publication makes them, with its time and changelog.
    "$here/publish.sh" folder="$site" facts="$next/$target" url="$address" "${next_builds[@]}" > /dev/null
    version_folder "$site/releases/$following/winget" "$following" next_manifests
}

# Both versions' manifests hold to the format and to the served folder,
# and one that is changed is refused, saying why.
verify_manifests() {
    local zeros way what from to said spoiled
    echo "== the manifests of $this, and of $following"
    "${verify[@]}" manifests="$manifests"
    "${verify[@]}" manifests="$next_manifests"
    echo "== refused where changed"
    zeros=0000000000000000000000000000000000000000000000000000000000000000
    for way in "a hash changed|InstallerSha256: \"[0-9A-F]*\"|InstallerSha256: \"$zeros\"|is not the file's" \
               "a ProductCode not the MSI's|  ProductCode: \"[^\"]*\"|  ProductCode: \"{00000000-0000-0000-0000-000000000000}\"|is not the MSI's" \
               "an address not in the folder|InstallerUrl: \"\\([^\"]*\\)/[^/\"]*\"|InstallerUrl: \"\\1/absval-0.0.0.0-win64.msi\"|does not answer"; do
        IFS='|' read -r what from to said <<< "$way"
        spoiled=$scratch/spoiled/${manifests#"$published/releases/$this/winget/"}
        rm -rf "$scratch/spoiled" && mkdir -p "$spoiled" && cp "$manifests"/* "$spoiled/"
        sed -i "0,\\%$from%s%%$to%" "$spoiled/$installer"
        ! cmp -s "$manifests/$installer" "$spoiled/$installer" || fail "the manifest was not changed: $what"
        if "${verify[@]}" manifests="$spoiled" 2> "$scratch/refused"; then fail "a manifest with $what is taken"; fi
        grep -qF "$said" "$scratch/refused" || { cat "$scratch/refused"; fail "a manifest with $what is refused otherwise"; }
        echo "refused, $what: $(cat "$scratch/refused")"
    done
}

# Prints each installer of the manifest FILE, a line each: its
# Architecture, InstallerUrl, ProductCode, and the DisplayName,
# Publisher, DisplayVersion and UpgradeCode of its entry, with tabs.
installers() { # FILE
    python3 -c '
import sys, yaml
for i in yaml.safe_load(open(sys.argv[1]))["Installers"]:
    e = i["AppsAndFeaturesEntries"][0]
    print("\t".join([i["Architecture"], i["InstallerUrl"], i["ProductCode"], e["DisplayName"], e["Publisher"],
                     e["DisplayVersion"], e["UpgradeCode"]]))' "$1"
}
# Windows Installer's packed form of a GUID: each group of the code
# reversed, the last two groups byte by byte.
packed() { # GUID
    local hex=${1//[\{\}-]/}
    echo "$(rev <<< "${hex:0:8}")$(rev <<< "${hex:8:4}")$(rev <<< "${hex:12:4}")$(sed -E 's/(.)(.)/\2\1/g' <<< "${hex:16}")"
}
# Fails unless the uninstall entry PRODUCT of the build DIR's platform
# is there (present) or not (absent).
entry_is() { # DIR PRODUCT present|absent
    local software_key
    build_fact "$1" windows_software_key software_key
    wine_run reg query "$software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$2"
    case $3 in
    present) [ "$status" = 0 ] || { cat "$scratch/wine-run.log"; fail "no uninstall entry $2"; } ;;
    absent) [ "$status" != 0 ] || fail "the uninstall entry $2 is there still" ;;
    esac
}
# Installs each installer of the manifest FILE, from the folder ROOT that
# its addresses are served from, as winget does, holds its uninstall
# entry to the manifest, and runs its program.
install_as_winget() { # FILE ROOT
    local file=$1 root=$2 architecture link product name publisher shown upgrade msi dir value
    local software_key folder emulator launchers packed_upgrade packed_product
    while IFS=$'\t' read -r architecture link product name publisher shown upgrade; do
        build_of winget_architecture "$architecture" dir "${build[@]}"
        build_fact "$dir" windows_software_key software_key
        build_fact "$dir" windows_folder folder
        build_fact "$dir" emulator emulator
        msi=$root${link#"$address"}
        status=0
        "$wine64" msiexec /i "Z:${msi//\//\\}" /quiet /norestart > "$scratch/msiexec.log" 2>&1 || status=$?
        [ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /i $(basename "$msi") /quiet /norestart failed ($status)"; }
        entry_is "$dir" "$product" present
        tr -d '\r' < "$scratch/wine-run.log" > "$scratch/entry"
        echo "-- $(basename "$msi"): the uninstall entry, beside AppsAndFeaturesEntries: $name, $publisher, $shown, $product, $upgrade"
        grep -E "^    (DisplayName|Publisher|DisplayVersion) " "$scratch/entry"
        for value in "DisplayName	$name" "Publisher	$publisher" "DisplayVersion	$shown"; do
            grep -qxF "    ${value%%	*}    REG_SZ    ${value#*	}" "$scratch/entry" ||
                fail "the uninstall entry of $(basename "$msi") has no ${value%%	*} ${value#*	}, as its manifest says"
        done
        packed_upgrade=$(packed "$upgrade")
        packed_product=$(packed "$product")
        wine_run reg query "HKLM\\Software\\Classes\\Installer\\UpgradeCodes\\$packed_upgrade"
        tr -d '\r' < "$scratch/wine-run.log" | grep "^    $packed_product " > /dev/null ||
            { cat "$scratch/wine-run.log"; fail "Windows Installer records $product under no UpgradeCode $upgrade"; }
        echo "    $product, under the UpgradeCode $upgrade"
        read -ra launchers <<< "$emulator"
        runs_the_dialogue "$tests" --program="$WINEPREFIX/drive_c/$folder/absval/absval.exe" \
            "${launchers[@]/#/--launcher=}"
    done < <(installers "$file")
}

# Installed, upgraded to the next version, and uninstalled, as winget
# does, under Wine.
install_upgrade_uninstall() {
    local architecture product dir
    echo "== installed as winget installs an MSI, under Wine"
    install_as_winget "$manifests/$installer" "$published"
    installers "$manifests/$installer" | cut -f 1,3 > "$scratch/installed"
    echo "== upgraded to $following as winget upgrades it"
    install_as_winget "$next_manifests/$installer" "$site"
    while IFS=$'\t' read -r architecture product; do
        build_of winget_architecture "$architecture" dir "${build[@]}"
        entry_is "$dir" "$product" absent
    done < "$scratch/installed"
    echo "== uninstalled"
    while IFS=$'\t' read -r architecture _ product _; do
        build_of winget_architecture "$architecture" dir "${build[@]}"
        status=0
        "$wine64" msiexec /x "$product" /quiet /norestart > "$scratch/msiexec.log" 2>&1 || status=$?
        [ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /x $product failed ($status)"; }
        entry_is "$dir" "$product" absent
    done < <(installers "$next_manifests/$installer")
}

main() {
    # What the Windows builds share: the version, the texts, Wine's loader.
    read_facts "${build[0]}"
    # shellcheck source=../../lib/wine-prefix.sh
    source "$lib/wine-prefix.sh"
    this=$version
    manifests='' next_manifests='' following=''
    version_folder "$published/releases/$this/winget" "$this" manifests
    next_version_manifests
    serve "$site" url
    verify=("$here/verify.py" schema="$here/schema.json" url="$address" served="$url")
    installer=$(cd "$manifests" && echo *.installer.yaml)
    verify_manifests
    install_upgrade_uninstall
    echo "winget's manifests of $this and $following hold; their installers install, upgrade and uninstall as winget's do"
}

main
