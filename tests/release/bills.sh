#!/bin/bash
# SPDX-License-Identifier: MIT
# The bills of materials of the release, as a scanner reads them: in the
# release's folder that publish.sh makes of the BUILDs, unsigned, every
# package that a build's facts name has its bill, NAME.cdx.json, which
# tests/release/bills.mjs holds to it: valid by CycloneDX's own schema
# (@cyclonedx/cyclonedx-library's JsonStrictValidator, offline, from
# SOURCE/web/node_modules as web/package-lock.json pins it), its sums
# the download's, its program's and SHA256SUMS's, its parts those of the
# download's THIRD-PARTY-NOTICES one for one, what it marks external the
# Debian package's Depends, its dependencies among its components.  A
# download without a bill, a bill of no download, and each fault of the
# table below, made in a copy of the folder, fail it, with the reason.
#   bills.sh source=DIR facts=DIR count=N url=URL channels=FILE build=DIR...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' facts='' count='' url='' channels='' build=()
named_values "$@"
required source facts count url channels build
modules=$source/web/node_modules
[ -d "$modules/@cyclonedx/cyclonedx-library" ] ||
    fail "$modules has no @cyclonedx/cyclonedx-library: npm ci --prefix $source/web"
command -v bsdtar > /dev/null || fail "the check reads the downloads with bsdtar (libarchive-tools)"
command -v msiextract > /dev/null || fail "the check reads the installers with msiextract (msitools)"

echo "== the release's folder, unsigned"
"$release/publish.sh" "${build[@]/#/build=}" facts="$facts" count="$count" url="$url" channels="$channels" \
    artifacts="$scratch/artifacts" > "$scratch/publish.log" 2>&1 ||
    { cat "$scratch/publish.log"; fail "publish.sh did not make the release's folder"; }
folder=$(find "$scratch/artifacts/releases" -mindepth 1 -maxdepth 1 -type d)
[ -d "$folder" ] || fail "publish.sh made no one folder in $scratch/artifacts/releases"

# The packages that the builds make, each of which has a bill.
packages_of "${build[@]}" > "$scratch/packages"
mapfile -t downloads < "$scratch/packages"
[ "${#downloads[@]}" -gt 0 ] || fail "the builds make no package"
held=(node "$here/bills.mjs" modules="$modules" "${downloads[@]/#/download=}")
"${held[@]}" folder="$folder" || fail "the release's bills of materials are not those of its downloads"

# Spoils the bill BILL in its folder with the Python statement SPOIL,
# which changes d, the document (or sets d to text, written as it is),
# and gives it its sums again in its .sha256 and SHA256SUMS unless told.
spoil() { # BILL SPOIL [stale]
    python3 - "$@" << 'EOF'
import hashlib, json, os, sys
bill, statement = sys.argv[1], sys.argv[2]
with open(bill, encoding="utf-8") as file:
    d = json.load(file)
exec(statement)
text = d if isinstance(d, str) else json.dumps(d, indent=2) + "\n"
def replace(path, content):
    with open(path + ".new", "w", encoding="utf-8") as file:
        file.write(content)
    os.replace(path + ".new", path)
replace(bill, text)
if len(sys.argv) < 4:
    name, sha256 = os.path.basename(bill), hashlib.sha256(text.encode()).hexdigest()
    replace(bill + ".sha256", f"{sha256}  {name}\n")
    sums = os.path.join(os.path.dirname(bill), "SHA256SUMS")
    with open(sums, encoding="utf-8") as file:
        lines = [f"{sha256}  {name}" if line.split()[1] == name else line for line in file.read().splitlines()]
    replace(sums, "\n".join(lines) + "\n")
EOF
}

# Each row: the download whose bill is spoiled (a pattern of its name),
# the fault (a Python statement on d, or rm, or stray: the bill given to
# a download that is not there, or stale: a statement whose sums are not
# given again), and what the check says of it.
tarball='*-linux-x86_64.tar.gz'
rows=(
    "*_amd64.deb|rm|has no bill of materials beside it"
    "$tarball|stray|which is no download of the release"
    "$tarball|stale:d['version'] = 2|SHA256SUMS does not hold its sum"
    "$tarball|d = '{\"bomFormat\": '|is no JSON"
    "$tarball|d['specVersion'] = '1.5'|is of specVersion 1.5, not 1.6 or 1.7"
    "$tarball|del d['bomFormat']|is not valid CycloneDX 1.7"
    "$tarball|d['components'][0]['type'] = 'program'|is not valid CycloneDX 1.7"
    "$tarball|d['components'][0]['versionRange'] = 'vers:deb/>=2.36'|is not valid CycloneDX 1.7"
    "$tarball|d['metadata']['component']['name'] = 'absval.tar.gz'|describes absval.tar.gz"
    "$tarball|d['metadata']['component']['hashes'][0]['content'] = '0' * 64|the SHA-256 $(printf '0%.0s' {1..64})"
    "*-win64.msi|d['metadata']['component']['components'][0]['hashes'][0]['content'] = 'a' * 64|gives the program"
    "*-win64.zip|d['metadata']['component']['components'][0]['properties'][0]['value'] = 'absval.exe'|names the program absval.exe, which"
    "$tarball|d['metadata']['component']['components'] = []|names no one program of the download"
    "$tarball|d['components'] = d['components'][1:]|lacks GNU C Library 2.36"
    "*-web.zip|d['components'] = [c for c in d['components'] if c['bom-ref'] != 'part:xterm.js']|lacks xterm.js, the terminal of the page"
    "$tarball|d['components'][0]['version'] = '2.35-1'|names GNU C Library 2.35-1"
    "*-win32.zip|d['components'][1]['licenses'] = [{'expression': 'MIT'}]|(MIT), which the notices do not"
    "$tarball|d['components'].append(dict(d['components'][0], **{'bom-ref': 'part:zlib', 'description': 'zlib'}))|names zlib"
    "$tarball|del d['components'][0]['purl']|gives glibc no package URL"
    "*-1.x86_64.rpm|d['components'][1]['purl'] = d['components'][1]['purl'].replace('@12', '@11')|gives libgcc the version 12"
    "*_arm64.deb|d['components'] = []|marks nothing external; the package depends on libc6"
    "*-wasm32-wasi.tar.gz|d['components'].append(dict(d['components'][0], isExternal=True, name='libc6'))|marks libc6 external; the package depends on nothing"
    "$tarball|d['dependencies'][1]['dependsOn'].append('part:zlib')|its dependencies name part:zlib, which"
    "$tarball|d['dependencies'][1]['dependsOn'] = []|its dependencies hold part:glibc in nothing"
)
for row in "${rows[@]}"; do
    IFS='|' read -r pattern fault said <<< "$row"
    echo "== $pattern: $fault"
    rm -rf "$scratch/spoiled"
    cp -al "$folder" "$scratch/spoiled"
    # shellcheck disable=SC2206 # the pattern, matched in the folder
    found=("$scratch/spoiled"/$pattern.cdx.json)
    if [ "${#found[@]}" != 1 ] || [ ! -f "${found[0]}" ]; then fail "the folder has no one bill of $pattern"; fi
    bill=${found[0]}
    case $fault in
    rm) rm "$bill" "$bill.sha256" ;;
    stray)
        cp "$bill" "$scratch/spoiled/absval-0-gone.zip.cdx.json"
        spoil "$scratch/spoiled/absval-0-gone.zip.cdx.json" "pass"
        echo "$(cut -d' ' -f1 "$scratch/spoiled/absval-0-gone.zip.cdx.json.sha256")  absval-0-gone.zip.cdx.json" \
            >> "$scratch/spoiled/SHA256SUMS" ;;
    stale:*) spoil "$bill" "${fault#stale:}" stale ;;
    *) spoil "$bill" "$fault" ;;
    esac
    if "${held[@]}" folder="$scratch/spoiled" > "$scratch/out" 2> "$scratch/err"; then
        fail "the bill of $pattern passed with the fault $fault"
    fi
    cat "$scratch/err"
    grep -qF -- "$said" "$scratch/err" || fail "the bill of $pattern with the fault $fault: not said \"$said\""
done
echo "${#rows[@]} faults of the bills found, each with its reason"
