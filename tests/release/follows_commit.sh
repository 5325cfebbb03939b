#!/bin/bash
# SPDX-License-Identifier: MIT
# A tree takes the time and version of a new commit, whatever starts its
# first build after it: a build, or cpack, which sets SOURCE_DATE_EPOCH to
# the tree's time for the packages it makes before its own build
# configures the tree anew.  Each row commits in a clone of SOURCE, a day after the
# commit before, starts the tree in its way, and holds the facts of the
# build and the members of the Debian package that cpack made to that
# commit's time.  A tree whose first configure had SOURCE_DATE_EPOCH, as a
# rebuilder's has, keeps it after a commit.
#   follows_commit.sh source=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source=''
named_values "$@"
required source
unset SOURCE_DATE_EPOCH
clone=$scratch/clone
git clone -q "$source" "$clone"
# Commits a day after the last commit; with MOVED, moved to the next
# patch version as a release moves it (project(VERSION) and a new top
# entry of the changelog).  Prints the commit's time and version.
commit() { # [moved]
    local time old major minor patch next
    time=$(($(git -C "$clone" log -1 --format=%ct) + 86400))
    old=$(sed -n 's/^    VERSION \([0-9.]*\)$/\1/p' "$clone/CMakeLists.txt")
    [ -n "$old" ] || fail "CMakeLists.txt has no VERSION line"
    next=$old
    if [ "${1:-}" = moved ]; then
        IFS=. read -r major minor patch _ <<< "$old"
        next=$major.$minor.$((patch + 1)).0
        sed -i "s/^    VERSION $old\$/    VERSION $next/" "$clone/CMakeLists.txt"
        sed -i "0,/^## /s//## $next - $(date -u -d "@$time" +%F)\n\n- The next release.\n\n## /" "$clone/CHANGELOG.md"
    fi
    GIT_AUTHOR_DATE=@$time GIT_COMMITTER_DATE=@$time git -C "$clone" -c user.name=check -c user.email=check@localhost \
        commit -q -a --allow-empty -m "Release $next"
    echo "$time $next"
}
# Sets tree_epoch and tree_version to the time and version of TREE, as
# its facts say them.
epoch_of() { # TREE
    read_facts "$1"
    # shellcheck disable=SC2154 # the facts' epoch
    tree_epoch=$epoch tree_version=$version
}
# Fails unless the members of the Debian package in TREE/packages, which
# cpack made there, are dated TIME.
packages_dated() { # TREE TIME
    local package dates
    for package in "$1"/packages/*.deb; do
        [ -e "$package" ] || fail "cpack made no Debian package in $1/packages"
        dates=$(dpkg-deb --fsys-tarfile "$package" | tar -tv --full-time | awk '{ print $4 "T" $5 }' | sort -u)
        [ "$dates" = "$(date -u -d "@$2" '+%Y-%m-%dT%H:%M:%S')" ] ||
            fail "$(basename "$package") holds members dated $dates, not at the commit's time $2"
    done
}
package() { # TREE
    rm -rf "$1/packages"
    (cd "$1" && cpack -B "$1/packages") > "$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack failed in $1"; }
}

tree=$clone/build
cmake -S "$clone" -B "$tree" -DBUILD_TESTING=OFF > "$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; fail "the configure failed"; }
cmake --build "$tree" -j "$(nproc)" > "$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the build failed"; }
# The version moves with the commit that a build follows; cpack refuses
# to follow one that moves it (below).
for way in cpack build cpack; do
    echo "== a commit, then $way"
    if [ "$way" = build ]; then read -r time moved <<< "$(commit moved)"; else read -r time moved <<< "$(commit)"; fi
    case $way in
    cpack) package "$tree" ;;
    build) cmake --build "$tree" > "$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the build failed"; } ;;
    esac
    epoch_of "$tree"
    [ "$tree_epoch" = "$time" ] || fail "after a commit and $way, the tree's time is $tree_epoch, not $time"
    [ "$tree_version" = "$moved" ] || fail "after a commit and $way, the tree's version is $tree_version, not $moved"
    if [ "$way" = cpack ]; then
        packages_dated "$tree" "$time"
        ls "$tree/packages/absval_${moved}_"*.deb > /dev/null 2>&1 || fail "cpack made no package of $moved"
    fi
    echo "the tree's time and version are the commit's, $time and $moved"
done

echo "== a commit that moves the version, then cpack: refused"
read -r _ moved <<< "$(commit moved)"
rm -rf "$tree/packages"
if (cd "$tree" && cpack -B "$tree/packages") > "$scratch/cpack.log" 2>&1; then
    fail "cpack made the packages of a tree whose version is not CMakeLists.txt's, $moved: $(ls "$tree/packages")"
fi
grep -q "CMakeLists.txt is at version $moved, and this tree was configured at" "$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; fail "cpack failed otherwise"; }
if find "$tree/packages" -name '*.deb' 2> /dev/null | grep . > /dev/null; then fail "the refused cpack left a package"; fi
grep -m 1 "CMakeLists.txt is at version" "$scratch/cpack.log"

echo "== a rebuilder's tree keeps SOURCE_DATE_EPOCH"
rebuilt=$clone/rebuilt
given=1000000000
SOURCE_DATE_EPOCH=$given cmake -S "$clone" -B "$rebuilt" -DBUILD_TESTING=OFF > "$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; fail "the rebuilder's configure failed"; }
commit > /dev/null
package "$rebuilt"
epoch_of "$rebuilt"
[ "$tree_epoch" = "$given" ] || fail "after a commit, the rebuilder's tree's time is $tree_epoch"
packages_dated "$rebuilt" "$given"
echo "each tree took each new commit's time, whatever built it first; the rebuilder's kept its own"
