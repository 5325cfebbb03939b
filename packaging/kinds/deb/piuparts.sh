#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Tests a Debian package as Debian tests its packages: piuparts installs,
# removes and purges it in a clean root of this machine's Debian release,
# BASE as debian_root.sh makes it or, without one, one that it makes so,
# and fails if anything is left behind.  The package is the .deb of the
# build in DIR.  Given the previous version's package, it also installs
# that one from a local archive and upgrades it to this one.
#   piuparts.sh build=DIR [base=FILE] [previous=FILE]
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' base='' previous=''
named_values "$@"
required build
read_facts "$build"
deb=$build/$package_deb

if [ -n "$base" ]; then
    debian_archive
else
    echo "== a clean root"
    base=$scratch/base.tar.gz
    debian_root "$base"
fi

options=(--basetgz="$base" --distribution="$codename" --mirror="$mirror main"
         --tmpdir="$scratch" --log-file="$scratch/piuparts.log")
if [ -n "$previous" ]; then
    echo "== with $(basename "$previous") in a local archive, to upgrade from"
    repository=$scratch/repository
    mkdir "$repository"
    cp "$previous" "$repository/"
    (cd "$repository" && dpkg-scanpackages --multiversion . > Packages 2> "$scratch/scan.log")
    options+=(--bindmount="$repository" --extra-repo="deb [trusted=yes] file://$repository ./")
else
    options+=(--no-upgrade-test)
fi

echo "== piuparts $(basename "$deb")"
piuparts "${options[@]}" "$deb" > /dev/null 2>&1 || { tail -n 40 "$scratch/piuparts.log"; fail "piuparts failed"; }
grep -E "INFO: (PASS|Installation of|Upgrade|Package purging left)" "$scratch/piuparts.log" || true # a summary only
grep -q "INFO: PASS: All tests." "$scratch/piuparts.log" || fail "piuparts did not pass"
if [ -n "$previous" ]; then
    grep -q "INFO: PASS: Installation, upgrade and purging tests." "$scratch/piuparts.log" ||
        fail "piuparts did not test the upgrade"
fi
