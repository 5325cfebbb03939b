#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Packages the source tarball as a distribution's packager would, with
# the files in packagers/ and nothing else: a Fedora rpmbuild file over
# cmake --install (its %license LICENSE and %doc from the source tree,
# docs in unversioned directories as Fedora has them), which rpmbuild
# builds only if the install leaves nothing unpackaged; and a debhelper
# package, whose only license is debian/copyright (the one the release's
# .deb has) and which lintian finds no fault with.
#   packagers.sh build=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
build=''
named_values "$@"
required build
read_facts "$build"
tarball=$build/absval-$version.tar.gz
[ -s "$tarball" ] || fail "no source tarball $tarball"

echo "== a Fedora rpmbuild file over cmake --install"
top=$scratch/rpm
mkdir -p "$top/SOURCES"
cp "$tarball" "$top/SOURCES/"
rpmbuild --define "_topdir $top" --define "version $version" --define '_docdir_fmt %%{NAME}' \
    -bb "$here/packagers/fedora.rpmbuild" > "$scratch/rpmbuild.log" 2>&1 ||
    { cat "$scratch/rpmbuild.log"; fail "rpmbuild failed"; }
package=$(echo "$top"/RPMS/*/absval-"$version"-1.*.rpm)
rpm -qLp "$package" > "$scratch/licenses" 2>> "$scratch/rpm.log"
[ "$(cat "$scratch/licenses")" = /usr/share/licenses/absval/LICENSE ] ||
    fail "its package has the licenses $(cat "$scratch/licenses")"
echo "$(basename "$package"): nothing unpackaged, license $(cat "$scratch/licenses")"

echo "== a debhelper package"
tar -xzf "$tarball" -C "$scratch"
source=$scratch/absval-$version
cp "$tarball" "$scratch/absval_$version.orig.tar.gz"
cp -R "$here/packagers/debian" "$source/"
cp "$build/copyright" "$source/debian/copyright"
commit_time=$(grep -x "[0-9]*" "$source/cmake/commit-time") || fail "the tarball names no commit time"
date=$(LC_ALL=C date -u -d "@$commit_time" -R)
printf 'absval (%s-1) unstable; urgency=medium\n\n  * Packaged by the release check.\n\n -- A Packager <packager@example.org>  %s\n' \
    "$version" "$date" > "$source/debian/changelog"
(cd "$source" && dpkg-buildpackage -us -uc -b) > "$scratch/debhelper.log" 2>&1 ||
    { cat "$scratch/debhelper.log"; fail "dpkg-buildpackage failed"; }
deb=$scratch/absval_$version-1_$deb_architecture.deb
dpkg-deb -c "$deb" | awk '{ print $6 }' > "$scratch/files"
if grep -E 'LICENSE|/licenses/' "$scratch/files"; then fail "the package holds a license beside debian/copyright"; fi
status=0
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" \
    > "$scratch/lintian" 2>&1 || status=$?
cat "$scratch/lintian"
[ "$status" = 0 ] || fail "lintian reports these (status $status)"
echo "$(basename "$deb"): built, its license debian/copyright only, lintian-clean"
