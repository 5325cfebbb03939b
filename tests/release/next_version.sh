#!/bin/bash
# SPDX-License-Identifier: MIT
# A new version is one edit of project(VERSION) in CMakeLists.txt and a
# new top entry in CHANGELOG.md.  In a clone of the last commit, built
# once, the release is moved to the next version and committed a day
# later; then the existing build tree takes the new commit's time and
# version at its next build, with no explicit configure, and the package
# checks of the release pass for the new version.
#   next_version.sh SOURCE_DIR WORK_DIR VERSION DIST_PRESET
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source=$1 work=$2 version=$3 dist=$4
unset SOURCE_DATE_EPOCH

rm -rf "$work"
git clone -q "$source" "$work/clone"
cd "$work/clone"
build=$work/clone/build/$dist
cmake --preset "$dist" > "$work/first.log"
cmake --build --preset "$dist" >> "$work/first.log"

next=${version%.*}.$((${version##*.} + 1))
epoch=$(($(git log -1 --format=%ct) + 86400))
date=$(date -u -d "@$epoch" +%F)
echo "== $version becomes $next of $date"
sed -i "s/^    VERSION $version\$/    VERSION $next/" CMakeLists.txt
grep -qx "    VERSION $next" CMakeLists.txt || fail "CMakeLists.txt has no VERSION $version line"
sed -i "0,/^## /s//## $next - $date\n\n- The next release.\n\n## /" CHANGELOG.md
GIT_AUTHOR_DATE="@$epoch" GIT_COMMITTER_DATE="@$epoch" \
    git -c user.name="release check" -c user.email=release-check@localhost commit -q -a -m "Release $next"
git show --stat --format=%s HEAD

echo "== the existing build tree follows at its next build"
cmake --build "$build" > "$work/next.log"
grep -qF "set(ENV{SOURCE_DATE_EPOCH} $epoch)" "$build/cpack-reproducible.cmake" ||
    fail "the package time stamps stay at the old commit"
manual_date=$(LC_ALL=C date -u -d "@$epoch" "+%B %-d, %Y")
grep -qx ".Dd $manual_date" "$build/absval.1" || fail "the manual page is not dated $manual_date"
grep -qx ".Os absval $next" "$build/absval.1" || fail "the manual page does not name $next"

echo "== the package checks of $next"
cmake --preset release > "$work/release.log"
cmake --build --preset release -j "$(nproc)" >> "$work/release.log"
ctest --test-dir build/release -L '^package$' -j 8 --output-on-failure --no-tests=error
