#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# A new version is one edit of project(VERSION) in CMakeLists.txt and a
# new top entry in CHANGELOG.md.  In a clone of the last commit, with its
# packages made, the release is moved to the next version and committed a
# minute later; then the existing build trees take the new commit's time
# and version at their next build, with no explicit configure, and make
# the new version's packages, in WORK/clone/build/<target>.  It keeps the
# packages of the version before that the next version's upgrade, those
# of UPGRADE, in WORK/previous, with their version in WORK/previous/version.
# The package checks of the new version's packages, and each upgrade
# (upgrade.sh of the kind's folder), are release checks of their own
# (tests/release/CMakeLists.txt) that this one is the fixture of.
#   next_version.sh source=DIR work=DIR dist_preset=PRESET
#                   upgrade=TARGET:KIND... pair=CONFIGURE_PRESET:PACKAGE_PRESET...
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' work='' dist_preset='' upgrade=() pair=()
named_values "$@"
required source work dist_preset upgrade pair
unset SOURCE_DATE_EPOCH

rm -rf "$work"
mkdir -p "$work"
clone=$work/clone
echo "== the packages of the last commit, to upgrade from"
packages_of "$source" "$clone" UTC "$work/first.log" "$dist_preset" "${pair[@]}"
cd "$clone"
read_facts "build/$dist_preset"
old_version=$version
mkdir "$work/previous"
for entry in "${upgrade[@]}"; do
    target=${entry%%:*} kind=${entry#*:}
    read_facts "build/$target"
    file=package_$kind
    cp "build/$target/${!file}" "$work/previous/"
done
echo "$old_version" > "$work/previous/version"
ls "$work/previous"

# The next patch release: Windows Installer compares the first three
# fields of a version, so a release that moves only the fourth would not
# upgrade the MSI.
IFS=. read -r major minor patch _ <<< "$old_version"
next=$major.$minor.$((patch + 1)).0
# A minute after the last commit, and so never in the future, which
# rpmlint would report of the RPM's changelog.
epoch=$(($(git log -1 --format=%ct) + 60))
date=$(date -u -d "@$epoch" +%F)
echo "== $old_version becomes $next of $date"
sed -i "s/^    VERSION $old_version\$/    VERSION $next/" CMakeLists.txt
grep -qx "    VERSION $next" CMakeLists.txt || fail "CMakeLists.txt has no VERSION $old_version line"
sed -i "0,/^## /s//## $next - $date\n\n- The next release.\n\n## /" CHANGELOG.md
GIT_AUTHOR_DATE="@$epoch" GIT_COMMITTER_DATE="@$epoch" \
    git -c user.name="release check" -c user.email=release-check@localhost commit -q -a -m "Release $next"
git show --stat --format=%s HEAD

echo "== the existing build trees follow at their next build, and make the packages of $next"
# Each build tree with its packages, the trees side by side.
mapfile -t configures < <(configure_presets "${pair[@]}")
jobs=()
for configure in "${configures[@]}"; do
    (
        cmake --build "build/$configure"
        for entry in "${pair[@]}"; do
            if [ "${entry%%:*}" = "$configure" ]; then cpack --preset "${entry#*:}"; fi
        done
    ) > "$work/next-$configure.log" 2>&1 &
    jobs+=("$!:$work/next-$configure.log")
done
wait_for_jobs "a build tree of $next could not be built or packaged" "${jobs[@]}"
build=build/$dist_preset
# And its source tarball, which its release publishes with the packages.
cmake --build "$build" --target dist > "$work/next-dist.log" 2>&1 || { cat "$work/next-dist.log"; fail "no tarball of $next"; }
[ -s "$build/absval-$next.tar.gz.sha256" ] || fail "the dist target made no absval-$next.tar.gz.sha256"
read_facts "$build"
[ "$version" = "$next" ] || fail "the build's facts say version $version, not $next"
[ "$epoch" = "$(($(git log -1 --format=%ct)))" ] || fail "the package time stamps stay at the old commit"
manual_date=$(LC_ALL=C date -u -d "@$epoch" "+%B %-d, %Y")
grep -qx ".Dd $manual_date" "$build/absval.1" || fail "the manual page is not dated $manual_date"
grep -qx ".Os absval $next" "$build/absval.1" || fail "the manual page does not name $next"

echo "$next made: its package checks and upgrades from $old_version follow"
