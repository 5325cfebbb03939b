#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the builds' facts, which read_facts assigns
# Tries the Scoop manifest of the release published in PUBLISHED (at URL),
# as a bucket's checks and Scoop take it, with the Windows builds
# BUILD...: the release's manifest and the newest one at the top of the
# folder, which checkver reads, are the same; verify.py holds it to the
# format and to the folder served on 127.0.0.1 (every address answers,
# each hash is its zip's, extract_dir is the zip's top folder and bin is
# in it, checkver finds the version, and autoupdate names the next
# version's zips, from the builds in NEXT, and their sums), and refuses it
# with a hash changed and with an address that is not in the folder; and
# each zip's program, unpacked as Scoop unpacks it, runs the dialogue
# under Wine.
#   check.sh published=DIR url=URL next=DIR tests=TEST_BINARY build=DIR...
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
published='' url='' next='' tests='' build=()
named_values "$@"
required published url next tests build
address=$url
read_facts "${build[0]}"
this=$version
manifest=$published/releases/$this/scoop/absval.json
[ -s "$manifest" ] || fail "no Scoop manifest of $this in $published"
cmp "$manifest" "$published/scoop/absval.json" || fail "the newest Scoop manifest, scoop/absval.json, is not $this's"

# The next version's zips beside the published folder, as the next
# release has them, for autoupdate.
site=$scratch/site
mkdir -p "$site/releases"
ln -s "$published/releases/$this" "$site/releases/$this"
ln -s "$published/scoop" "$site/scoop"
for dir in "${build[@]}"; do
    read_facts "$dir"
    read_facts "$next/$target"
    following=$version
    mkdir -p "$site/releases/$following"
    cp "$next/$target/$package_zip" "$next/$target/$package_zip.sha256" "$site/releases/$following/"
done
serve "$site" url
served=$url

echo "== the manifest of $this, and its autoupdate to $following"
verify=("$here/verify.py" schema="$here/schema.json" url="$address" served="$served" version="$this" next="$following")
"${verify[@]}" manifest="$manifest" unpacked="$scratch/unpacked" > "$scratch/programs"
sed 's/^/unpacked: /' "$scratch/programs"

echo "== refused where changed"
for way in "a hash changed|\"hash\": \"[0-9a-f]*\"|\"hash\": \"0000000000000000000000000000000000000000000000000000000000000000\"|is not the file's" \
           "an address not in the folder|\"url\": \"\\([^\"]*\\)/[^/\"]*\\.zip\"|\"url\": \"\\1/absval-0.0.0.0-win64.zip\"|does not answer"; do
    IFS='|' read -r what from to said <<< "$way"
    sed "0,\\%$from%s%%$to%" "$manifest" > "$scratch/spoiled.json"
    ! cmp -s "$manifest" "$scratch/spoiled.json" || fail "the manifest was not changed: $what"
    rm -rf "$scratch/spoiled"
    if "${verify[@]}" manifest="$scratch/spoiled.json" unpacked="$scratch/spoiled" > /dev/null 2> "$scratch/refused"; then
        fail "a manifest with $what is taken"
    fi
    grep -qF "$said" "$scratch/refused" || { cat "$scratch/refused"; fail "a manifest with $what is refused otherwise"; }
    echo "refused, $what: $(cat "$scratch/refused")"
done

echo "== each zip's program, as Scoop puts it on PATH, under Wine"
# shellcheck source=../../lib/wine-prefix.sh
source "$lib/wine-prefix.sh"
while IFS= read -r program; do
    architecture=$(basename "$(dirname "$(dirname "$program")")")
    for dir in "${build[@]}"; do
        read_facts "$dir"
        if [ "$scoop_architecture" = "$architecture" ]; then break; fi
    done
    [ "$scoop_architecture" = "$architecture" ] || fail "no Windows build of the architecture $architecture"
    runs_the_dialogue "$tests" --program="$program" "${emulator[@]/#/--launcher=}"
    echo "$architecture: ${program#"$scratch/unpacked/"} runs"
done < "$scratch/programs"
echo "Scoop's manifest of $this holds; its programs run, and autoupdate finds $following"
