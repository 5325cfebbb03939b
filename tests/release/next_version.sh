#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# A new version is one edit of project(VERSION) in CMakeLists.txt and a
# new top entry in CHANGELOG.md.  In a clone of the last commit, the
# release is moved to the next version and committed a minute later, and
# the presets make the new version's packages, in WORK/clone/build/<target>
# (that a tree which was built before follows a new commit,
# release.follows_commit shows), for each target of the release's BUILDs.
# The packages that the next version upgrades, those that each build's
# facts name (upgrades), are this version's own, made in those builds:
# it keeps them in WORK/previous, with their version in
# WORK/previous/version.  The package checks of the new version's
# packages, and each upgrade (upgrade.sh of the kind's folder), are
# release checks of their own (tests/release/CMakeLists.txt) that this
# one is the fixture of.
#   next_version.sh source=DIR work=DIR dist_preset=PRESET build=DIR...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' work='' dist_preset='' build=()
named_values "$@"
required source work dist_preset build
unset SOURCE_DATE_EPOCH

rm -rf "$work"
mkdir -p "$work/previous"
echo "== this version's packages, to upgrade from"
targets=() upgraded=0
for dir in "${build[@]}"; do
    build_fact "$dir" target target
    targets+=("$target")
    build_fact "$dir" upgrades kinds
    for kind in $kinds; do
        build_fact "$dir" "package_$kind" file
        [ -s "$dir/$file" ] || fail "the release's build $dir has made no $kind, ${file:-which its facts do not name}"
        cp "$dir/$file" "$work/previous/"
        upgraded=$((upgraded + 1))
    done
done
[ "$upgraded" -gt 0 ] || fail "no build's facts name a package that the next version upgrades"
build_fact "${build[0]}" version old_version
echo "$old_version" > "$work/previous/version"
ls "$work/previous"
clone=$work/clone
git clone -q "$source" "$clone"
npm_packages "$source" "$clone"
cd "$clone"

# The next patch release: Windows Installer compares the first three
# fields of a version, so a release that moves only the fourth would not
# upgrade the MSI.
IFS=. read -r major minor patch _ <<< "$old_version"
next=$major.$minor.$((patch + 1)).0
# A minute after the last commit, or now where that is still to come: a
# time in the future is one that rpmlint reports of the RPM's changelog
# and that apt refuses in the repository's Release ("not valid yet").
last=$(git log -1 --format=%ct)
epoch=$((last + 60))
now=$(date +%s)
if [ "$epoch" -gt "$now" ]; then epoch=$((now > last ? now : last + 1)); fi
date=$(date -u -d "@$epoch" +%F)
echo "== $old_version becomes $next of $date"
sed -i "s/^    VERSION $old_version\$/    VERSION $next/" CMakeLists.txt
grep -qx "    VERSION $next" CMakeLists.txt || fail "CMakeLists.txt has no VERSION $old_version line"
sed -i "0,/^## /s//## $next - $date\n\n- The next release.\n\n## /" CHANGELOG.md
GIT_AUTHOR_DATE="@$epoch" GIT_COMMITTER_DATE="@$epoch" \
    git -c user.name="release check" -c user.email=release-check@localhost commit -q -a -m "Release $next"
git show --stat --format=%s HEAD

echo "== the packages of $next"
"$here/preset_packages.sh" source="$clone" tree="$clone" "${targets[@]/#/target=}" > "$work/next.log" 2>&1 ||
    { cat "$work/next.log"; fail "the packages of $next could not be made"; }
next_build=build/$dist_preset
# And its source tarball, which its release publishes with the packages.
cmake --build "$next_build" --target dist > "$work/next-dist.log" 2>&1 || { cat "$work/next-dist.log"; fail "no tarball of $next"; }
[ -s "$next_build/absval-$next.tar.gz.sha256" ] || fail "the dist target made no absval-$next.tar.gz.sha256"
read_facts "$next_build"
[ "$version" = "$next" ] || fail "the build's facts say version $version, not $next"
[ "$epoch" = "$(($(git log -1 --format=%ct)))" ] || fail "the package time stamps are not the new commit's"
manual_date=$(LC_ALL=C date -u -d "@$epoch" "+%B %-d, %Y")
grep -qx ".Dd $manual_date" "$next_build/absval.1" || fail "the manual page is not dated $manual_date"
grep -qx ".Os absval $next" "$next_build/absval.1" || fail "the manual page does not name $next"

echo "$next made: its package checks and upgrades from $old_version follow"
