#!/bin/bash
# SPDX-License-Identifier: MIT
# The publication writes only into a folder of its own: given, as its
# ARTIFACTS, a folder that holds files it did not write, the last
# release's folder or one inside it, a file, a folder in a file, or a
# folder that another publication is writing, publish.sh
# fails before it makes anything, says why on standard error, and leaves
# every file as it was.  Given a relative folder, it publishes there, as
# an absolute one; run again, it replaces its own folder.  The builds are
# those of the release in BUILD_WORDS (release/CMakeLists.txt), unsigned.
#   publication_folder.sh facts=DIR count=N url=URL channels=FILE build=DIR...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
facts='' count='' url='' channels='' build=()
named_values "$@"
required facts count url channels build
words=(facts="$facts" count="$count" url="$url" channels="$channels" "${build[@]/#/build=}")
site=$scratch/site
mkdir -p "$site/previous/apt" "$site/foreign/sub" "$site/locked"
echo "the maintainer's" > "$site/foreign/sub/notes.txt"
echo "published" > "$site/previous/apt/Packages"
echo "a file" > "$site/plain"

# Each row: the words that name the folders, and what the refusal says.
rows=(
    "artifacts=$site/foreign|holds files that no publication wrote"
    "artifacts=$site/previous previous=$site/previous|one inside the other"
    "artifacts=$site/previous/apt/new previous=$site/previous|one inside the other"
    "artifacts=$site/plain|is there and is no folder"
    "artifacts=$site/plain/artifacts|cannot make $site/plain"
    "artifacts=$site/locked|another publication into $site/locked runs"
)
# A publication that holds the lock of the last row's folder.
exec 8>> "$site/locked.lock"
flock 8
echo "publish.sh, process 1, since then" > "$site/locked.lock"
find "$site" -type f -exec sha256sum {} + | sort > "$scratch/before"
for row in "${rows[@]}"; do
    read -ra given <<< "${row%%|*}"
    said=${row#*|}
    echo "== ${given[*]}"
    if "$release/publish.sh" "${words[@]}" "${given[@]}" > "$scratch/out" 2> "$scratch/err"; then
        fail "publish.sh ${given[*]} succeeded"
    fi
    cat "$scratch/err"
    grep -qF -- "$said" "$scratch/err" || fail "publish.sh ${given[*]} did not say \"$said\""
    find "$site" -type f -exec sha256sum {} + | sort | diff -u "$scratch/before" - ||
        fail "publish.sh ${given[*]} changed the files above"
    [ -z "$(find "$site" -name '*.new.*' -print -quit)" ] || fail "publish.sh ${given[*]} left a folder of its own"
done
flock -u 8

echo "== a relative folder, published twice"
for run in first second; do
    (cd "$site" && "$release/publish.sh" "${words[@]}" artifacts=ours > "$scratch/$run.log" 2>&1) ||
        { cat "$scratch/$run.log"; fail "the $run publication into a relative folder failed"; }
    [ -s "$site/ours/releases/$(cd "$site/ours/releases" && ls)/SHA256SUMS" ] ||
        fail "the $run publication made no SHA256SUMS in $site/ours"
    [ -f "$site/ours/.absval-publication" ] || fail "the $run publication left no mark"
done
echo "every refusal said why and changed nothing; a relative folder was published, then replaced"
