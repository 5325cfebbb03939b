#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the last commit three times, with the presets and with
# SOURCE_DATE_EPOCH as the release's build has it (unset, so that each
# build takes the commit's time, unless a rebuilder set it), and fails
# unless every program, every package
# (each file with a .sha256 beside it) and the source tarball are the same
# to the byte: twice in a clone under reprotest, which varies between the
# two builds what it can vary here (the build path, the environment, the
# time zone, the locale, the umask, the home directory, the time, the
# number of processors, the kernel's name and version, ASLR, the host and
# domain names, PATH); then from the source tarball of the first, unpacked
# where git finds no repository, with git out of reach and its files dated
# 2000.  reprotest varies
# neither the order in which the file system lists a directory (that
# needs disorderfs, a FUSE file system) nor the user (that needs a second
# user on the machine).  Says which files differ, and how where diffoscope
# is installed.  Beside the builds, the native suite runs in the unpacked
# tarball.  And the release's own packages and programs, made in
# the developer build whose tests ran them, are those of the first build:
# BUILT names the build in which that tree built each configure preset's
# target.
#   reproducible.sh source=DIR work=DIR version=V dist_preset=PRESET pair=CONFIGURE_PRESET:PACKAGE_PRESET...
#                   built=CONFIGURE_PRESET:DIR...
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' work='' version='' dist_preset='' pair=() built=()
named_values "$@"
required source work version dist_preset pair built
pairs=("${pair[@]}")
here=$(cd "$(dirname "$0")" && pwd)
tarball=build/$dist_preset/absval-$version.tar.gz

rm -rf "$work"
mkdir -p "$work"
# The tarball is unpacked where git finds no repository around it: the
# scratch directory is in the build tree, which may be in the source's
# clone, and git looks no further up than the scratch directory.
unpacked=$scratch/unpacked
mkdir "$unpacked"
export GIT_CEILING_DIRECTORIES=$scratch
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

# The files compared: the programs, and every file that has a checksum,
# by its checksum; reprotest also keeps the source tarball.
programs="build/*/absval build/*/absval.exe build/*/absval.wasm"
compared="$programs build/*/*.sha256 $tarball"
artifacts() { # tree
    # shellcheck disable=SC2086 # the patterns
    (cd "$1" && for file in $programs build/*/*.sha256; do
        if [ -e "$file" ]; then echo "$file"; fi
    done) | sort -u
}
# Tells how two files differ, where diffoscope is there to say it.
explain() { # A B
    if command -v diffoscope > /dev/null && [ -e "$1" ] && [ -e "$2" ]; then
        diffoscope --text - "$1" "$2" | head -n 60 || true # only an explanation
    fi
}

git clone -q "$source" "$work/clone"
npm_packages "$source" "$work/clone"
# The source tarball, as the dist target makes it, for the native suite,
# which runs there from now on beside the builds; the first build's must
# be the same.
cmake -DGIT="$(command -v git)" -DGZIP="$(command -v gzip)" -DSOURCE="$work/clone" -DNAME="absval-$version" \
    -DOUTPUT="$work" -P "$work/clone/cmake/scripts/dist.cmake"
tree=$unpacked/absval-$version
tar -xzf "$work/absval-$version.tar.gz" -C "$unpacked"
npm_packages "$source" "$tree"
# Its files older than the commit, as those of a checkout made long ago
# are, which reprotest does not vary: no package may take a file's time.
find "$tree" -exec touch -h -d @946684800 {} +
# The other targets' programs of the tarball are build 3's, held to be
# build 1's below; its own suite is the native one.
echo "== the native suite in the unpacked tarball, $(date -u +%T)"
(cd "$tree" && "${without_git[@]}" cmake --preset dev -DABSVAL_TEST_TARGETS= -DABSVAL_REQUIRE_ALL_TESTS="$require_all" \
    > "$work/tarball-test.log" 2>&1 && "${without_git[@]}" cmake --build --preset dev >> "$work/tarball-test.log" 2>&1 &&
    "${without_git[@]}" ctest --preset dev >> "$work/tarball-test.log" 2>&1) &
suite=$!

echo "== builds 1 and 2, under reprotest, $(date -u +%T)"
store=$work/store
mkdir "$work/tmp"
diffoscope=(--no-diffoscope)
if command -v diffoscope > /dev/null; then diffoscope=(); fi
status=0
(cd "$work/clone" && TMPDIR=$work/tmp reprotest --vary=-fileordering,-user_group --min-cpus 4 \
    --store-dir "$store" "${diffoscope[@]}" \
    -c "bash tests/release/preset_packages.sh source=. tree=. dist_preset=$dist_preset ${pairs[*]/#/pair=}" \
    . "$compared") > "$work/reprotest.log" 2>&1 || status=$?
grep -A 40 -E "^(Reproduction|No differences|Binary files|--- )" "$work/reprotest.log" | head -n 80 || true
[ "$status" = 0 ] || { tail -n 60 "$work/reprotest.log"; fail "the builds under reprotest differ, or one failed (status $status)"; }
grep -qx "Reproduction successful" "$work/reprotest.log" || fail "reprotest did not say that the builds are the same"
control=$store/control/source-root
artifacts "$control" > "$work/artifacts"
[ "$(grep -c '\.sha256$' "$work/artifacts")" -gt 1 ] || fail "the builds made nothing to compare"
[ -s "$control/$tarball" ] || fail "the first build made no $tarball"
cmp "$work/absval-$version.tar.gz" "$control/$tarball" || fail "the first build's $tarball is another"

# In build trees of its own beside the test workflow's.
echo "== build 3: $tree, TZ=Asia/Tokyo, $(date -u +%T)"
TZ=Asia/Tokyo "${without_git[@]}" "$here/preset_packages.sh" source="$tree" tree="$tree" dist_preset="$dist_preset" "${pairs[@]/#/pair=}" \
    > "$work/build-3.log" 2>&1 || { cat "$work/build-3.log"; fail "build 3 failed"; }
# Its time is the commit's that the tarball carries, or a rebuilder's.
time_from="the source tarball's commit"
[ -z "${SOURCE_DATE_EPOCH+set}" ] || time_from=SOURCE_DATE_EPOCH
grep -m 1 -F "from $time_from" "$work/build-3.log" ||
    fail "the build of the tarball takes its time stamps from elsewhere than $time_from"
# Unless FILE is build 1's ARTIFACT, says so, and how, of BUILD, and sets
# same to no.
#   like_build_1 ARTIFACT FILE BUILD
like_build_1() {
    if [ ! -e "$2" ]; then
        echo "FAIL: $3 made no $1 ($2)" >&2
        same=no
    elif ! cmp -s "$control/$1" "$2"; then
        echo "FAIL: the ${1%.sha256} of $3 is not build 1's ($2)" >&2
        explain "$control/${1%.sha256}" "${2%.sha256}"
        same=no
    fi
}
# The tarball is made from a clone only.
same=yes
while IFS= read -r artifact; do
    [ "$artifact" != "$tarball.sha256" ] || continue
    like_build_1 "$artifact" "$tree/$artifact" "build 3"
done < "$work/artifacts"
[ "$same" = yes ] || fail "the builds differ"
sed 's/^/same: /' "$work/artifacts"
echo "== the three builds are identical"

echo "== the release's packages, made in the developer build, are those of build 1"
same=yes
while IFS= read -r artifact; do
    preset=${artifact#build/} preset=${preset%%/*}
    dir=
    for entry in "${built[@]}"; do
        if [ "${entry%%:*}" = "$preset" ]; then dir=${entry#*:}; fi
    done
    [ -n "$dir" ] || fail "no release build is named for the preset $preset"
    like_build_1 "$artifact" "$dir/${artifact#build/"$preset"/}" "the release's build of $preset"
done < "$work/artifacts"
if [ "$same" = no ] && [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
    echo "The source tree has changes that are not committed: the release's packages are made of them, the three builds of the last commit."
fi
[ "$same" = yes ] || fail "the release's packages are not those that the presets make of the last commit"
echo "the same: ${built[*]#*:}"

echo "== the native suite in the unpacked tarball"
wait "$suite" || { cat "$work/tarball-test.log"; fail "the native suite failed in the unpacked tarball"; }
tail -n 3 "$work/tarball-test.log"
