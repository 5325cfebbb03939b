#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the last commit three times, with the presets and with
# SOURCE_DATE_EPOCH unset: in two clones at different paths and in two
# time zones, then from the source tarball of the first, unpacked outside
# any git repository and with git out of reach; fails unless every program
# and every package (each file with a .sha256 beside it) and the tarball
# are the same to the byte.  Says which files differ, and how where
# diffoscope is installed.  Last, the whole test suite runs in the
# unpacked tarball.
#   reproducible.sh source=DIR work=DIR version=V dist_preset=PRESET pair=CONFIGURE_PRESET:PACKAGE_PRESET...
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' work='' version='' dist_preset='' pair=()
named_values "$@"
required source work version dist_preset pair
pairs=("${pair[@]}")
here=$(cd "$(dirname "$0")" && pwd)
tarball=build/$dist_preset/absval-$version.tar.gz
unset SOURCE_DATE_EPOCH

rm -rf "$work"
mkdir -p "$work"
unpacked=$scratch/unpacked # outside the source tree and any repository in it
mkdir "$unpacked"
status=0
git -C "$unpacked" rev-parse > /dev/null 2> "$scratch/rev-parse" || status=$?
[ "$status" != 0 ] || fail "$unpacked is inside a git repository"
grep -q "not a git repository" "$scratch/rev-parse" ||
    fail "git rev-parse failed (status $status): $(cat "$scratch/rev-parse")"

# The words that run a command where no git can be run: in a mount
# namespace of its own (as root, or as a user mapped to root), every git
# on PATH is an empty file that nobody may execute.
: > "$work/no-git"
chmod 644 "$work/no-git"
namespace=(unshare --mount)
[ "$(id -u)" = 0 ] || namespace=(unshare --user --map-root-user --mount)
# shellcheck disable=SC2016 # expanded by the inner shell
without_git=("${namespace[@]}" bash -euo pipefail -c '
    while IFS= read -r git; do mount --bind "$0" "$git"; done < <(type -ap git)
    if git --version > /dev/null 2>&1; then echo "git still runs" >&2; exit 1; fi
    exec "$@"' "$work/no-git")

# The files compared: the programs, and every file that has a checksum.
artifacts() { # tree
    (cd "$1" && for file in build/*/absval build/*/absval.exe build/*/*.sha256; do
        if [ -e "$file" ]; then echo "${file%.sha256}"; fi
    done) | sort -u
}

builds=("$work/first" "$work/second/at/another/depth" "$unpacked/absval-$version")
zones=(UTC Europe/Amsterdam Asia/Tokyo)
# The two clones side by side, then the tarball of the first.
echo "== builds 1 and 2: ${builds[0]} and ${builds[1]}, TZ=${zones[0]} and ${zones[1]}, $(date -u +%T)"
packages_of "$source" "${builds[0]}" "${zones[0]}" "$work/build-0.log" "$dist_preset" "${pairs[@]}" &
first=$!
packages_of "$source" "${builds[1]}" "${zones[1]}" "$work/build-1.log" "$dist_preset" "${pairs[@]}" &
second=$!
wait "$first" || fail "build 1 failed"
wait "$second" || fail "build 2 failed"
tree=${builds[2]}
echo "== build 3: $tree, TZ=${zones[2]}, $(date -u +%T)"
tar -xzf "${builds[0]}/$tarball" -C "$unpacked"
TZ=${zones[2]} "${without_git[@]}" "$here/packages.sh" source="$tree" tree="$tree" dist_preset="$dist_preset" "${pairs[@]/#/pair=}" \
    > "$work/build-2.log" 2>&1 || { cat "$work/build-2.log"; exit 1; }
grep -m 1 -F "from the source tarball's commit" "$work/build-2.log" ||
    fail "the build of the tarball takes its time stamps from elsewhere"
for i in 0 1 2; do
    artifacts "${builds[$i]}" > "$work/artifacts-$i"
    (cd "${builds[$i]}" && xargs sha256sum < "$work/artifacts-$i") | tee "$work/sha256-$i"
done

# The tarball is made from a clone only.
grep -v "/absval-$version.tar.gz\$" "$work/sha256-0" > "$work/sha256-0-without-tarball"
[ "$(wc -l < "$work/artifacts-0")" -gt 1 ] || fail "the builds made nothing to compare"
same=yes
cmp -s "$work/sha256-0" "$work/sha256-1" || same=no
cmp -s "$work/sha256-0-without-tarball" "$work/sha256-2" || same=no
if [ $same = no ]; then
    while IFS= read -r artifact; do
        for i in 1 2; do
            a=${builds[0]}/$artifact b=${builds[$i]}/$artifact
            if [ ! -e "$b" ]; then
                [ "$artifact" = "$tarball" ] || echo "FAIL: build $((i + 1)) made no $artifact"
            elif ! cmp -s "$a" "$b"; then
                echo "FAIL: $artifact differs between builds 1 and $((i + 1))"
                if command -v diffoscope > /dev/null; then
                    diffoscope --text - "$a" "$b" | head -n 60 || true # only an explanation
                fi
            fi
        done
    done < "$work/artifacts-0"
    fail "the builds differ"
fi
echo "== the three builds are identical"

echo "== the whole test suite in the unpacked tarball, $(date -u +%T)"
(cd "${builds[2]}" && "${without_git[@]}" cmake --preset dev -DABSVAL_REQUIRE_ALL_TESTS="$require_all" \
    > "$work/tarball-test.log" 2>&1 && "${without_git[@]}" cmake --workflow --preset test >> "$work/tarball-test.log" 2>&1) ||
    { cat "$work/tarball-test.log"; exit 1; }
tail -n 3 "$work/tarball-test.log"
