#!/bin/bash
# SPDX-License-Identifier: MIT
# A new version is one edit of project(VERSION) in CMakeLists.txt and a
# new top entry in CHANGELOG.md.  In a clone of the last commit, built
# once, the release is moved to the next version and committed a minute
# later; then the existing build tree takes the new commit's time and
# version at its next build, with no explicit configure, and the package
# checks of the release pass for the new version.  The Debian and RPM
# packages of this machine's processor upgrade from the version before:
# the .deb under piuparts, the RPM in a scratch root, the MSIs under Wine
# (msi_upgrade.sh), which also refuse to go back.
#   next_version.sh source=DIR work=DIR version=V dist_preset=PRESET pair=CONFIGURE_PRESET:PACKAGE_PRESET...
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' work='' version='' dist_preset='' pair=()
named_values "$@"
required source work version dist_preset pair
upgrades=("${pair[@]}")
here=$(cd "$(dirname "$0")" && pwd)
unset SOURCE_DATE_EPOCH

rm -rf "$work"
git clone -q "$source" "$work/clone"
cd "$work/clone"
build=$work/clone/build/$dist_preset
cmake --preset "$dist_preset" > "$work/first.log"
cmake --build --preset "$dist_preset" >> "$work/first.log"

echo "== the packages of $version, to upgrade from"
mkdir "$work/previous"
for pair in "${upgrades[@]}"; do
    configure=${pair%%:*} package=${pair#*:}
    {
        cmake --preset "$configure"
        cmake --build --preset "$configure"
        cpack --preset "$package"
    } >> "$work/first.log"
done
cp build/*/absval_"$version"_*.deb build/*/absval-"$version"-1.*.rpm build/*/absval-"$version"-win*.msi \
    "$work/previous/"
ls "$work/previous"

# The next patch release: Windows Installer compares the first three
# fields of a version, so a release that moves only the fourth would not
# upgrade the MSI.
IFS=. read -r major minor patch _ <<< "$version"
next=$major.$minor.$((patch + 1)).0
# A minute after the last commit, and so never in the future, which
# rpmlint would report of the RPM's changelog.
epoch=$(($(git log -1 --format=%ct) + 60))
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
grep -qF "set(ENV{SOURCE_DATE_EPOCH} $epoch)" "$build/cpack-project.cmake" ||
    fail "the package time stamps stay at the old commit"
manual_date=$(LC_ALL=C date -u -d "@$epoch" "+%B %-d, %Y")
grep -qx ".Dd $manual_date" "$build/absval.1" || fail "the manual page is not dated $manual_date"
grep -qx ".Os absval $next" "$build/absval.1" || fail "the manual page does not name $next"

echo "== the package checks of $next"
cmake --preset release > "$work/release.log"
cmake --build --preset release -j "$(nproc)" >> "$work/release.log"
ctest --test-dir build/release -L '^package$' -j 8 --output-on-failure --no-tests=error
packages=build/release/tests/release/packages/build

for old in "$work/previous"/*.deb; do
    new=$(echo "$packages"/*/"$(basename "${old/_${version}_/_${next}_}")")
    echo "== $(basename "$old") upgrades to $(basename "$new") under piuparts"
    "$here/piuparts.sh" deb="$new" previous="$old"
done

for old in "$work/previous"/*.rpm; do
    new=$(echo "$packages"/*/"$(basename "${old/-${version}-/-${next}-}")")
    echo "== $(basename "$old") upgrades to $(basename "$new") in a scratch root"
    root=$scratch/rpm-root
    options=(--root "$root" --dbpath /var/lib/rpm)
    mkdir "$root"
    # Every rpm call on Debian warns that rpm is not Debian's package manager.
    {
        rpm "${options[@]}" --initdb
        rpm "${options[@]}" -i "$old"
        rpm "${options[@]}" -U "$new"
    } 2>> "$scratch/rpm.log"
    installed=$(rpm "${options[@]}" -q absval 2>> "$scratch/rpm.log")
    [ "$installed" = "absval-$next-1.$(uname -m)" ] || fail "after the upgrade: $installed"
    rpm "${options[@]}" -V absval 2>> "$scratch/rpm.log"
    printf '2.5\n\n' | "$root/usr/bin/absval" > "$scratch/dialogue"
    grep -q "De absolute waarde is : 2.500000" "$scratch/dialogue" || fail "the upgraded program does not run"
    rpm "${options[@]}" -e absval 2>> "$scratch/rpm.log"
    find "$root" -path "$root/var/lib/rpm" -prune -o \( -type f -o -type l \) -print > "$scratch/left"
    test ! -s "$scratch/left" || fail "erasing left files behind: $(cat "$scratch/left")"
    echo "$installed: installed over $version, verified, ran, erased"
done

for old in "$work/previous"/*.msi; do
    new=$(echo "$packages"/*/"$(basename "${old/-${version}-/-${next}-}")")
    echo "== $(basename "$old") upgrades to $(basename "$new") under Wine"
    "$here/msi_upgrade.sh" old="$old" new="$new" old_version="$version" new_version="$next"
done
