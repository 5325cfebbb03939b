#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the RPM package of a static build as an rpm distribution would
# take it: its checksum, fields and files (modes, owners, documentation
# and licenses, the notices of what the program links in), rpmlint with
# the project's settings, and that it installs and verifies in a root with
# a database of its own, with manual pages that whatis and apropos find
# in each language, in the folder INSTALLED, where the dialogue tests
# then run the installed program and remove.sh erases it.  Another
# processor's package installs with --ignorearch and its program runs
# under its emulator (qemu-user).
#   check.sh build=DIR tests=TEST_BINARY installed=DIR
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' installed=''
named_values "$@"
required build tests installed
read_facts "$build"
name=$package_rpm
package=$build/$name

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.sha256")

echo "== the fields"
rpm -qip "$package" > "$scratch/info" 2> "$scratch/rpm.log"
cat "$scratch/info"
for field in "Name        : absval" "Version     : $version" "Release     : 1" \
             "Architecture: $rpm_architecture" \
             "License     : MIT AND LGPL-2.1-or-later AND GPL-3.0-or-later WITH GCC-exception-3.1" "Group       : Unspecified" \
             "Build Host  : absval" "Vendor      : $vendor" \
             "Summary     : Console dialogue showing the absolute value of a real number"; do
    grep -qxF "$field" "$scratch/info" || fail "the package has no $field"
done
grep -qE "^Packager +: .+ <.+>$" "$scratch/info" || fail "the package names no packager"
rpm -qp --qf '%{BUILDTIME}\n%{DESCRIPTION}\n' "$package" > "$scratch/time" 2>> "$scratch/rpm.log"
[ "$(head -n 1 "$scratch/time")" = "$epoch" ] || fail "built at $(head -n 1 "$scratch/time"), not at $epoch"
grep -q "^absval is a small console program" "$scratch/time" || fail "no description"
rpm -qp --requires "$package" > "$scratch/requires" 2>> "$scratch/rpm.log"
if grep -v '^rpmlib(' "$scratch/requires"; then fail "the static program requires nothing"; fi

echo "== the files: paths, modes, owners; documentation and license"
rpm -qlp --dump "$package" > "$scratch/dump" 2>> "$scratch/rpm.log"
awk '{ print $1, $5, $6, $7 }' "$scratch/dump" > "$scratch/files"
LC_ALL=C sort <<LIST | diff -u - "$scratch/files" || fail "the package holds other files"
/usr/bin/absval 0100755 root root
/usr/share/doc/absval 040755 root root
/usr/share/doc/absval/CHANGELOG.md 0100644 root root
/usr/share/doc/absval/README.md 0100644 root root
/usr/share/licenses/absval 040755 root root
/usr/share/licenses/absval/LICENSE 0100644 root root
/usr/share/licenses/absval/THIRD-PARTY-NOTICES 0100644 root root
/usr/share/man/man1/absval.1.gz 0100644 root root
$(for lang in "${languages[@]}"; do echo "/usr/share/man/$lang/man1/absval.1.gz 0100644 root root"; done)
LIST
while read -r path _ mtime _; do
    [ "$mtime" -le "$epoch" ] || fail "$path is dated $mtime, after the build's $epoch"
done < "$scratch/dump"
rpm -qdp "$package" > "$scratch/docs" 2>> "$scratch/rpm.log"
rpm -qLp "$package" > "$scratch/licenses" 2>> "$scratch/rpm.log"
LC_ALL=C sort <<LIST | diff -u - "$scratch/docs" || fail "other documentation"
/usr/share/doc/absval/CHANGELOG.md
/usr/share/doc/absval/README.md
/usr/share/man/man1/absval.1.gz
$(for lang in "${languages[@]}"; do echo "/usr/share/man/$lang/man1/absval.1.gz"; done)
LIST
# A translation is of its language, which %_install_langs may leave out.
rpm -qp --qf '[%{FILELANGS} %{FILENAMES}\n]' "$package" 2>> "$scratch/rpm.log" | awk 'NF == 2' > "$scratch/langs"
LC_ALL=C sort -k 2 <<LIST | diff -u - "$scratch/langs" || fail "the files of a language are not marked %lang"
$(for lang in "${languages[@]}"; do echo "$lang /usr/share/man/$lang/man1/absval.1.gz"; done)
LIST
diff -u - "$scratch/licenses" <<'LIST' || fail "the license files are not marked %license"
/usr/share/licenses/absval/LICENSE
/usr/share/licenses/absval/THIRD-PARTY-NOTICES
LIST

echo "== rpmlint"
rpmlint -c "$here/rpmlint.toml" "$package" > "$scratch/rpmlint" 2>&1 || { cat "$scratch/rpmlint"; fail "rpmlint failed"; }
cat "$scratch/rpmlint"
if grep -E "^absval[^ ]*: [EW]: " "$scratch/rpmlint"; then fail "rpmlint reports these"; fi
grep -q " 0 errors, 0 warnings" "$scratch/rpmlint" || fail "rpmlint did not check the package"

echo "== installed and verified in a root of its own"
installed_folder "$installed" "$tests"
root=$installed/root
options=(--root "$root" --dbpath /var/lib/rpm)
install=(-i)
[ ${#emulator[@]} -eq 0 ] || install+=(--ignorearch)
mkdir "$root"
# Every rpm call on Debian warns that rpm is not Debian's package manager.
rpm "${options[@]}" --initdb 2>> "$scratch/rpm.log"
rpm "${options[@]}" "${install[@]}" "$package" 2>> "$scratch/rpm.log"
rpm "${options[@]}" -V absval 2>> "$scratch/rpm.log" | tee "$scratch/verify"
test ! -s "$scratch/verify" || fail "the installed files differ from the package"
"$lib/notices.sh" map="$build/absval.map" notices="$root/usr/share/licenses/absval/THIRD-PARTY-NOTICES"
manual_pages_found "$root/usr/share/man"
installed_launcher "$installed" "${emulator[@]}"
echo "installed and verified"
