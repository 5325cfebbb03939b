#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the Arch Linux package of a static build as Arch would take it:
# its checksum, its fields (.PKGINFO: no dependency, the licenses of what
# the program links in, the build's time), its members (modes, owners, the
# manual pages compressed, the licenses in the licenses folder), that
# makepkg's record of the build (.BUILDINFO) names no folder of this
# machine, and that pacman installs it into an empty root, in the folder
# INSTALLED, and finds every file as the package has it (-Qkk), and that
# whatis and apropos find its manual page in each language, where the
# dialogue tests then run the installed program and remove.sh removes
# it.  Another processor's package installs into a root of its
# architecture, and its program runs under its emulator (qemu-user).
#   check.sh build=DIR tests=TEST_BINARY installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
# shellcheck source=pacman.sh
source "$(dirname "$0")/pacman.sh"
build='' tests='' installed=''
named_values "$@"
required build tests installed
read_facts "$build"
name=$package_arch
package=$build/$name

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.sha256")

echo "== the fields"
bsdtar -xOf "$package" .PKGINFO > "$scratch/info"
cat "$scratch/info"
for field in "pkgname = absval" "pkgver = $version-1" "arch = $arch_architecture" \
             "pkgdesc = Console dialogue showing the absolute value of a real number" \
             "builddate = $epoch" "license = MIT" "license = LGPL-2.1-or-later" \
             "license = GPL-3.0-or-later WITH GCC-exception-3.1"; do
    grep -qxF "$field" "$scratch/info" || fail "the package has no $field"
done
grep -qE "^packager = .+ <.+>$" "$scratch/info" || fail "the package names no packager"
if grep -E "^(depend|makedepend|checkdepend|optdepend) = " "$scratch/info"; then
    fail "the static program depends on nothing"
fi

echo "== the members: modes, owners, paths"
LC_ALL=C sort -k 3 <<LIST | archive_holds "$package"
-rw-r--r-- root/root .BUILDINFO
-rw-r--r-- root/root .MTREE
-rw-r--r-- root/root .PKGINFO
drwxr-xr-x root/root usr/
drwxr-xr-x root/root usr/bin/
-rwxr-xr-x root/root usr/bin/absval
drwxr-xr-x root/root usr/share/
drwxr-xr-x root/root usr/share/doc/
drwxr-xr-x root/root usr/share/doc/absval/
-rw-r--r-- root/root usr/share/doc/absval/CHANGELOG.md
-rw-r--r-- root/root usr/share/doc/absval/README.md
drwxr-xr-x root/root usr/share/licenses/
drwxr-xr-x root/root usr/share/licenses/absval/
-rw-r--r-- root/root usr/share/licenses/absval/LICENSE
-rw-r--r-- root/root usr/share/licenses/absval/THIRD-PARTY-NOTICES
drwxr-xr-x root/root usr/share/man/
drwxr-xr-x root/root usr/share/man/man1/
-rw-r--r-- root/root usr/share/man/man1/absval.1.gz
$(for lang in "${languages[@]}"; do
    echo "drwxr-xr-x root/root usr/share/man/$lang/"
    echo "drwxr-xr-x root/root usr/share/man/$lang/man1/"
    echo "-rw-r--r-- root/root usr/share/man/$lang/man1/absval.1.gz"
done)
LIST
tar -tvf "$package" --full-time | awk '{ print $4, $5 }' | sort -u > "$scratch/times"
[ "$(cat "$scratch/times")" = "$(date -u -d "@$epoch" '+%F %T')" ] ||
    fail "the members are not all dated at the build's $epoch: $(tr '\n' ' ' < "$scratch/times")"

echo "== makepkg's record of the build"
bsdtar -xOf "$package" .BUILDINFO > "$scratch/buildinfo"
cat "$scratch/buildinfo"
for field in "builddir = /build" "startdir = /startdir" "builddate = $epoch"; do
    grep -qxF "$field" "$scratch/buildinfo" || fail "the record has no $field"
done
if grep -F -e "$source_dir" -e "$build" "$scratch/buildinfo"; then fail "the record names a folder of this machine"; fi

echo "== installed into an empty root, and verified"
installed_folder "$installed" "$tests"
pacman_root "$installed"
"${pacman[@]}" -U --noprogressbar "$package"
"${pacman[@]}" -Qkk absval > "$scratch/verify" || { cat "$scratch/verify"; fail "the installed files differ from the package"; }
cat "$scratch/verify"
"$lib/notices.sh" map="$build/absval.map" notices="$root/usr/share/licenses/absval/THIRD-PARTY-NOTICES"
manual_pages_found "$root/usr/share/man"
installed_launcher "$installed" "${emulator[@]}"
echo "installed and verified"
