#!/bin/bash
# SPDX-License-Identifier: MIT
# A tree takes the time of a new commit, whatever starts its first build
# after it: a build, or cpack, which sets SOURCE_DATE_EPOCH to the tree's
# time for the packages it makes before its own build configures the
# tree anew.  Each row commits in a clone of SOURCE, a day after the
# commit before, starts the tree in its way, and holds the facts of the
# build and the members of the Debian package that cpack made to that
# commit's time.  A tree whose first configure had SOURCE_DATE_EPOCH, as a
# rebuilder's has, keeps it after a commit.
#   follows_commit.sh source=DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source=''
named_values "$@"
required source
unset SOURCE_DATE_EPOCH
clone=$scratch/clone
git clone -q "$source" "$clone"
commit() {
    local time
    time=$(($(git -C "$clone" log -1 --format=%ct) + 86400))
    GIT_COMMITTER_DATE=@$time git -C "$clone" -c user.name=check -c user.email=check@localhost \
        commit -q --allow-empty -m "a commit a day later"
    echo "$time"
}
# Sets tree_epoch to the time of TREE, as its facts say it.
epoch_of() { # TREE
    read_facts "$1"
    # shellcheck disable=SC2154 # the facts' epoch
    tree_epoch=$epoch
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
for way in cpack build cpack; do
    echo "== a commit, then $way"
    time=$(commit)
    case $way in
    cpack) package "$tree" ;;
    build) cmake --build "$tree" > "$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the build failed"; } ;;
    esac
    epoch_of "$tree"
    [ "$tree_epoch" = "$time" ] || fail "after a commit and $way, the tree's time is $tree_epoch, not $time"
    if [ "$way" = cpack ]; then packages_dated "$tree" "$time"; fi
    echo "the tree's time is the commit's, $time"
done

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
