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
read_facts "${build[0]}"
this=$version
# The folder of the version's manifests, as winget-pkgs takes it:
# manifests/<first letter>/<publisher>/<name>/<version>/ in ROOT.
version_folder() { # ROOT VERSION
    local found
    found=$(find "$1/manifests" -mindepth 4 -maxdepth 4 -type d -name "$2")
    if [ -z "$found" ] || [ "$(wc -l <<< "$found")" != 1 ]; then fail "no one folder of winget manifests of $2 in $1"; fi
    echo "$found"
}
manifests=$(version_folder "$published/releases/$this/winget" "$this")

# The next version's manifests, of its installers, in a folder served
# beside the published one: releases/NEXT/ as the next release has it.
site=$scratch/site
mkdir -p "$site/releases"
ln -s "$published/releases/$this" "$site/releases/$this"
msis=()
for dir in "${build[@]}"; do
    read_facts "$dir"
    read_facts "$next/$target"
    following=$version
    mkdir -p "$site/releases/$following"
    cp "$next/$target/$package_msi" "$next/$target/$package_msi.sha256" "$site/releases/$following/"
    msis+=("msi=$winget_architecture:$site/releases/$following/$package_msi")
done
cp "$published/releases/$this/LICENSE.txt" "$site/releases/$following/"
"$here/manifests.py" out="$scratch/next-winget" url="$address" version="$following" date="$(date -u -d "@$epoch" +%F)" \
    vendor="$vendor" summary="$summary" summary_nl="$summary_nl" description="$description" \
    changelog="$source_dir/CHANGELOG.md" license_url="$address/releases/$following/LICENSE.txt" "${msis[@]}" > /dev/null
next_manifests=$(version_folder "$scratch/next-winget" "$following")
serve "$site" url
served=$url

echo "== the manifests of $this, and of $following"
verify=("$here/verify.py" schema="$here/schema.json" url="$address" served="$served")
"${verify[@]}" manifests="$manifests"
"${verify[@]}" manifests="$next_manifests"

echo "== refused where changed"
installer=$(cd "$manifests" && echo *.installer.yaml)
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
# Reads the facts of the build whose winget architecture is ARCHITECTURE.
facts_of() { # ARCHITECTURE
    local dir
    for dir in "${build[@]}"; do
        read_facts "$dir"
        if [ "$winget_architecture" = "$1" ]; then return; fi
    done
    fail "no Windows build of the architecture $1"
}
# shellcheck source=../../lib/wine-prefix.sh
source "$lib/wine-prefix.sh"
# Installs each installer of the manifest FILE, from the folder ROOT that
# its addresses are served from, as winget does, holds its uninstall
# entry to the manifest, and runs its program.
install_as_winget() { # FILE ROOT
    local file=$1 root=$2 architecture link product name publisher shown upgrade msi key packed_upgrade packed_product
    while IFS=$'\t' read -r architecture link product name publisher shown upgrade; do
        facts_of "$architecture"
        msi=$root${link#"$address"}
        status=0
        "$wine64" msiexec /i "Z:${msi//\//\\}" /quiet /norestart > "$scratch/msiexec.log" 2>&1 || status=$?
        [ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /i $(basename "$msi") /quiet /norestart failed ($status)"; }
        key="$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
        wine_run reg query "$key"
        [ "$status" = 0 ] || { cat "$scratch/wine-run.log"; fail "$(basename "$msi") wrote no uninstall entry $key"; }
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
        tr -d '\r' < "$scratch/wine-run.log" | grep -q "^    $packed_product " ||
            { cat "$scratch/wine-run.log"; fail "Windows Installer records $product under no UpgradeCode $upgrade"; }
        echo "    $product, under the UpgradeCode $upgrade"
        runs_the_dialogue "$tests" --program="$WINEPREFIX/drive_c/$windows_folder/absval/absval.exe" \
            "${emulator[@]/#/--launcher=}"
    done < <(installers "$file")
}
echo "== installed as winget installs an MSI, under Wine"
install_as_winget "$manifests/$installer" "$published"
installers "$manifests/$installer" | cut -f 1,3 > "$scratch/installed"
echo "== upgraded to $following as winget upgrades it"
install_as_winget "$next_manifests/$installer" "$site"
while IFS=$'\t' read -r architecture product; do
    facts_of "$architecture"
    wine_run reg query "$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
    [ "$status" != 0 ] || fail "the upgrade left $this's uninstall entry $product"
done < "$scratch/installed"
echo "== uninstalled"
while IFS=$'\t' read -r architecture link product _; do
    facts_of "$architecture"
    status=0
    "$wine64" msiexec /x "$product" /quiet /norestart > "$scratch/msiexec.log" 2>&1 || status=$?
    [ "$status" = 0 ] || { cat "$scratch/msiexec.log"; fail "msiexec /x $product failed ($status)"; }
    wine_run reg query "$windows_software_key\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
    [ "$status" != 0 ] || fail "uninstalling left the entry $product"
done < <(installers "$next_manifests/$installer")
echo "winget's manifests of $this and $following hold; their installers install, upgrade and uninstall as winget's do"
