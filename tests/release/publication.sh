#!/bin/bash
# SPDX-License-Identifier: MIT
# The publication rehearsed, as a maintainer runs it (the target publish,
# publish.sh) but with throwaway keys: an OpenPGP key in a gpg home of the
# check's own, and a CA, a code-signing certificate and a timestamp
# authority of its own (code-signing-keys.sh), which the Authenticode
# signatures are checked against.  publish.sh then signs the proved
# packages into ARTIFACTS and checks the folder as its users meet it.
# Then the next version's builds, in NEXT by target, are published, signed
# with the same key, with the first as the last release, and uploaded on
# top of it as upload.sh sends them, one file at a time, while an apt and
# a dnf client that hold the first release's indexes update and fetch
# absval after each file that they read, and Scoop reads the newest
# manifest and fetches the zips it names: each gets the first version or
# the next, never an error, but in the one window that upload.sh names;
# after the last file, the next.  The first release's folder stays whole
# beside the second's, and the repositories hold both.
#   publication.sh artifacts=DIR build=DIR... count=N url=URL facts=DIR channels=FILE next=DIR tests=TEST_BINARY base=FILE
# as publish.sh takes them.
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
artifacts='' build=() count='' url='' facts='' channels='' next='' tests='' base=''
named_values "$@"
required artifacts build count url facts channels next tests base
words=("${build[@]/#/build=}" count="$count" url="$url" channels="$channels" require_all="$require_all")

# The first release, published with throwaway keys, as the target publish
# publishes it.
publish_first() {
    key=
    gnupg_of_its_own "absval release rehearsal <rehearsal@localhost>" key
    keys=$scratch/code-signing
    "$here/code-signing-keys.sh" dir="$keys"
    "$release/publish.sh" artifacts="$artifacts" "${words[@]}" facts="$facts" next="$next" tests="$tests" base="$base" key="$key" \
        code_cert="$keys/code.pem" code_key="$keys/code.key" code_ca="$keys/ca.pem" \
        timestamp_cert="$keys/tsa.pem" timestamp_key="$keys/tsa.key"
}

# The bills of materials of the signed downloads, the RPMs and the
# Windows packages as signed, held to them as release.bills holds the
# unsigned ones.
check_signed_bills() {
    echo "== the signed release's bills of materials"
    packages_of "${build[@]}" > "$scratch/packages"
    mapfile -t bill_downloads < "$scratch/packages"
    build_fact "$facts" source_dir source_dir
    build_fact "$facts" version version
    node "$here/bills.mjs" modules="$source_dir/web/node_modules" folder="$artifacts/releases/$version" \
        "${bill_downloads[@]/#/download=}" || fail "the signed release's bills of materials are not those of its downloads"
}

# The folder just published, taken as the last release's by the next
# publication (previous-release.py): whole, its packages are kept and
# nothing else; with a package missing or changed, it is refused.
previous_folder_taken() {
    echo "== the folder as the next release's previous one"
    copy=$scratch/previous
    cp -a "$artifacts" "$copy"
    touch "$copy/apt/pool/index.html" "$copy/rpm/index.html"
    "$release/previous-release.py" "$copy" "$scratch/kept"
    find "$scratch/kept" -type f -printf '%P\n' | sort > "$scratch/kept.list"
    {
        find "$artifacts/apt/pool" "$artifacts/rpm" -name '*.deb' -o -name '*.rpm' | sed "s|^$artifacts/||"
        for index in "$artifacts"/apt/dists/stable/main/binary-*/Packages "$artifacts"/apt/dists/stable/main/binary-*/Packages.xz; do
            dir=${index%/*}
            echo "${dir#"$artifacts/"}/by-hash/SHA256/$(sha256sum "$index" | cut -d ' ' -f 1)"
        done
    } | sort | diff -u - "$scratch/kept.list" || fail "previous-release.py kept other files than the packages and the apt indexes"
    deb=$(cd "$artifacts" && find apt/pool -name '*.deb' | head -n 1)
    rpm=$(cd "$artifacts" && find rpm -maxdepth 1 -name '*.rpm' | head -n 1)
    if [ -z "$deb" ] || [ -z "$rpm" ]; then fail "the published folder holds no .deb or no RPM"; fi
    for way in "missing:$deb" "changed:$rpm"; do
        rm -rf "$copy" "$scratch/kept" && cp -a "$artifacts" "$copy"
        file=$copy/${way#*:}
        case $way in
        missing:*) rm "$file" ;;
        changed:*) printf 'X' | dd of="$file" bs=1 seek=1000 conv=notrunc status=none ;;
        esac
        if "$release/previous-release.py" "$copy" "$scratch/kept" > "$scratch/previous.log" 2>&1; then
            cat "$scratch/previous.log"
            fail "a last release with a package ${way%%:*} is taken"
        fi
        cat "$scratch/previous.log"
    done
    echo "a whole last release's packages and apt indexes are kept, and nothing else; one with a package missing or changed is refused"
}

# The next version's builds, published with the first as the last
# release.
publish_second() {
    echo "== the next version, published on top"
    local next_words=() dir target
    build_fact "$facts" version first_version
    for dir in "${build[@]}"; do
        build_fact "$dir" target target
        next_words+=("build=$next/$target")
    done
    build_fact "$next/native" version second_version
    "$release/publish.sh" artifacts="$scratch/second" "${next_words[@]}" count="$count" url="$url" channels="$channels" \
        facts="$next/native" previous="$artifacts" key="$key" require_all="$require_all" > "$scratch/second.log" 2>&1 ||
        { cat "$scratch/second.log"; fail "the next version could not be published on top of $first_version"; }
    grep -F "is whole" "$scratch/second.log"
}

# The upload, one file at a time in the order that upload.sh sends them,
# onto a copy of the first release's folder served on 127.0.0.1; after
# each file, an apt client and a dnf client that hold the first
# release's indexes update and fetch absval, each in a folder of its own,
# and a Scoop client fetches the zips that the newest manifest names.
serve_for_clients() {
    echo "== the upload of $second_version, file by file, while users update"
    site=$scratch/site
    cp -a "$artifacts" "$site"
    repository=$url
    requests=''
    serve "$site" url requests
    clients=$scratch/clients
    mkdir -p "$clients/apt/etc/sources.list.d" "$clients/apt/state/lists/partial" "$clients/apt/cache/archives/partial" \
        "$clients/dnf/repos.d"
    cp "$site/absval-archive-keyring.gpg" "$clients/apt/"
    cp "$site/absval.sources" "$clients/apt/etc/sources.list.d/"
    cp "$site/absval.repo" "$clients/dnf/repos.d/"
    sources_at "$url" "$clients/apt/etc/sources.list.d/absval.sources"
    sources_at "$url" "$clients/dnf/repos.d/absval.repo"
    sed -i "s|^Signed-By: .*|Signed-By: $clients/apt/absval-archive-keyring.gpg|" "$clients/apt/etc/sources.list.d/absval.sources"
    apt=(apt-get -q -o Dir::Etc="$clients/apt/etc" -o Dir::Etc::SourceList=/dev/null
         -o Dir::Etc::SourceParts="$clients/apt/etc/sources.list.d" -o Dir::State="$clients/apt/state"
         -o Dir::State::status=/var/lib/dpkg/status -o Dir::Cache="$clients/apt/cache" -o Debug::NoLocking=1
         -o APT::Sandbox::User=root)
    dnf=(dnf -y -q --installroot="$clients/dnf/root" --releasever=1 --setopt=reposdir="$clients/dnf/repos.d"
         --setopt=cachedir="$clients/dnf/cache" --setopt=skip_if_unavailable=False)
}

# Sets fetched to the version of absval that CLIENT updates to and
# fetches, or to "error", with what it said in $clients/CLIENT.log; and
# lists in $clients/CLIENT.read the paths that it asked the server for.
fetch() { # CLIENT
    local before
    before=$(wc -l < "$requests")
    ask "$1"
    tail -n "+$((before + 1))" "$requests" | sed -nE 's|^.*"[A-Z]+ /([^ ]*) HTTP/[0-9.]+".*$|\1|p' |
        sort -u > "$clients/$1.read"
    [ -s "$clients/$1.read" ] || fail "$1 asked the server for nothing"
    answer[$1]=$fetched
}
declare -A answer
# What fetch asks the client itself.
ask() { # CLIENT
    local got=$clients/$1/fetched log=$clients/$1.log files
    rm -rf "$got" && mkdir -p "$got"
    fetched=error
    if [ "$1" = scoop ]; then
        # What Scoop does with the manifest that checkver finds: each zip
        # that it names, fetched, must have its hash.
        python3 -c '
import hashlib, json, sys, urllib.request
repository, served = sys.argv[1:]
get = lambda address: urllib.request.urlopen(served + address[len(repository):], timeout=60).read()
manifest = json.loads(get(repository + "/scoop/absval.json"))
for entry in manifest["architecture"].values():
    address = entry["url"]
    if not address.startswith(repository + "/"):
        sys.exit(f"{address} is not in the folder")
    if hashlib.sha256(get(address)).hexdigest() != entry["hash"]:
        sys.exit(f"{address} has not the hash of the manifest")
print(manifest["version"])' "$repository" "$url" > "$got/version" 2> "$log" || return 0
        fetched=$(cat "$got/version")
        return 0
    fi
    case $1 in
    apt) "${apt[@]}" update && (cd "$got" && "${apt[@]}" download absval) ;;
    dnf) "${dnf[@]}" --refresh install --downloadonly --destdir="$got" absval ;;
    esac > "$log" 2>&1 || return 0
    files=("$got"/absval*)
    if [ ${#files[@]} != 1 ] || [ ! -s "${files[0]}" ]; then
        echo "fetched: ${files[*]}" >> "$log"
        return 0
    fi
    case ${files[0]} in
    *.deb) fetched=$(dpkg-deb -f "${files[0]}" Version) ;;
    *.rpm) fetched=$(rpm -qp --qf '%{VERSION}' "${files[0]}" 2> /dev/null) ;;
    esac
}
# Each client holds the first release; the second is uploaded one file
# at a time, and each client fetches after every file that it reads.
upload_file_by_file() {
    for client in apt dnf scoop; do
        fetch "$client"
        [ "$fetched" = "$first_version" ] || { cat "$clients/$client.log"; fail "$client fetched $fetched from the first release"; }
    done
    "$release/upload.sh" artifacts="$scratch/second" destination="$site" list=yes > "$scratch/upload.list"
    [ -s "$scratch/upload.list" ] || fail "upload.sh would send nothing"
    tail -n 2 "$scratch/upload.list" | tr '\n' ' ' | grep -qx 'rpm/repodata/repomd.xml.asc scoop/absval.json ' ||
        fail "upload.sh does not send repomd.xml.asc and then the Scoop manifest, which names the downloads, last"
    # The one window that a detached signature leaves: dnf, between
    # repomd.xml and its signature, may refuse, and then takes the next.
    window=rpm/repodata/repomd.xml
    # A client is asked again after each file that it asked the server for
    # the last time.  One that asked for none of the files sent since then
    # reads the same bytes as then, and so does what it did: its answer
    # stands, "(unread)".
    faults=0 sent=0 asked=0
    while IFS= read -r file; do
        mkdir -p "$(dirname "$site/$file")"
        cp -p "$scratch/second/$file" "$site/$file"
        sent=$((sent + 1))
        said="$sent $file:"
        for client in apt dnf scoop; do
            if ! grep -qxF "$file" "$clients/$client.read"; then
                said+=" $client ${answer[$client]} (unread)"
                continue
            fi
            fetch "$client"
            asked=$((asked + 1))
            said+=" $client $fetched"
            if [ "$fetched" = error ] && [ "$client:$file" = "dnf:$window" ]; then
                said+=" (the window of repomd.xml.asc)"
            elif [ "$fetched" != "$first_version" ] && [ "$fetched" != "$second_version" ]; then
                echo "FAIL: after $file, $client: $(tail -n 5 "$clients/$client.log")" >&2
                faults=$((faults + 1))
            fi
        done
        echo "$said"
    done < "$scratch/upload.list"
    [ "$faults" = 0 ] || fail "$faults times a user who updated during the upload met an error"
    for client in apt dnf scoop; do
        fetch "$client"
        [ "$fetched" = "$second_version" ] || { cat "$clients/$client.log"; fail "after the upload, $client fetched $fetched"; }
    done
    echo "each of the $sent files uploaded in turn, apt, dnf and Scoop fetched $first_version or $second_version ($asked times asked again after a file they read); then $second_version"
}

# The folder uploaded is the second release on top of the first, whole.
folder_uploaded() {
    echo "== the folder uploaded"
    status=0
    # The mark of the publication stays with it (upload.sh sends no mark).
    diff -r --exclude=.absval-publication "$scratch/second" "$site" > "$scratch/uploaded.diff" || status=$?
    [ "$status" -le 1 ] || fail "diff could not compare the folder uploaded ($status)"
    if grep -v "^Only in $site" "$scratch/uploaded.diff"; then fail "the upload left files unlike those of $second_version"; fi
    (cd "$artifacts/releases/$first_version" && find . -type f | sort) > "$scratch/first.list"
    [ -s "$scratch/first.list" ] || fail "the first release's folder is empty"
    while IFS= read -r file; do
        cmp -s "$artifacts/releases/$first_version/$file" "$site/releases/$first_version/$file" ||
            fail "after the upload of $second_version, $first_version's $file is not as it was published"
    done < "$scratch/first.list"
    [ -s "$site/releases/$second_version/SHA256SUMS" ] || fail "the upload has no folder of $second_version"
    for version in "$first_version" "$second_version"; do
        grep -qx "Version: $version" "$site"/apt/dists/stable/main/binary-*/Packages ||
            fail "the apt repository lacks $version"
        find "$site/rpm" -maxdepth 1 -name "absval-$version-*.rpm" | grep . > /dev/null || fail "the RPM repository lacks $version"
    done
    ls "$site/releases"
    echo "$second_version published on top of $first_version: both releases' folders, and the repositories hold both"
}

main() {
    first_version='' second_version=''
    publish_first
    check_signed_bills
    previous_folder_taken
    publish_second
    serve_for_clients
    upload_file_by_file
    folder_uploaded
}

main
