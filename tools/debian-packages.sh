#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs on Debian, as root, what absval's builds and checks need, and
# the Dutch locale that a test runs the program in: the packages of the
# whole test suite, and with --release also those of the release checks.
# Installs only what is missing; prints the lists with --list.
#   tools/debian-packages.sh [--release] [--list]
set -euo pipefail

# The native build and its tests, with GCC and with Clang; the terminal
# emulator library of the screen tests; the manual's check, and po4a and
# mandoc, which make its translations; the checks of the shell scripts and of
# every file's license.  CMake, first of them, reads the rest from the
# table of targets: what builds and tests each target.
tests=(cmake make g++ clang libgtest-dev valgrind binutils file pkgconf libvterm-dev
       man-db groff-base po4a mandoc locales shellcheck reuse)
# What the release checks need beyond the packages' own tools, which the
# kinds of package name: git for the source tarball, a static qemu for an
# empty root, the clean Debian root the .deb is tried in, debhelper for a
# packager's build of the tarball, faketime, with which two checks set the
# clock, reprotest, which varies the builds that must come out the same,
# gpg for the release's signatures, apt-utils and xz, which make the apt
# repository, and createrepo-c, which makes the RPM one, that python3
# serves to their checks, dnf and zypper, which install from the latter,
# osslsigncode and openssl, which sign the Windows programs with a
# certificate that the check makes, rsync, with which a release is
# uploaded (release/upload.sh), and python3-jsonschema and
# python3-yaml, with which the winget and Scoop manifests are checked.
release=(git qemu-user-static piuparts mmdebstrap debhelper faketime python3 reprotest util-linux
         gnupg gpgv apt-utils xz-utils createrepo-c dnf zypper osslsigncode openssl rsync
         python3-jsonschema python3-yaml)

release_checks=no
list=no
for word in "$@"; do
    case $word in
    --release) release_checks=yes ;;
    --list) list=yes ;;
    *) echo "usage: $0 [--release] [--list]" >&2; exit 2 ;;
    esac
done

# Installs those of the packages named that are missing.
install_missing() { # PACKAGE...
    local package status missing=() architecture lock
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null) || status=
        [ "$status" = "install ok installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    # The architectures of the packages named with one (libc6:arm64).
    for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*://p' | sort -u); do
        dpkg --add-architecture "$architecture"
    done
    # Wait for another apt or dpkg (unattended upgrades) to finish, rather
    # than fail at once on its lock; the index, with any architecture just
    # added, is read again each time.
    lock=(-o DPkg::Lock::Timeout=600)
    apt-get "${lock[@]}" update -q
    DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# CMake first, where the list is to be installed: it reads the table.
if [ $list = no ]; then
    install_missing cmake
fi
command -v cmake > /dev/null || { echo "$0: the list is read with cmake, which is not installed" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
read -ra table < <(cmake -DRELEASE=$release_checks -P "$here/cmake/scripts/debian-packages.cmake")
[ ${#table[@]} -gt 0 ] || { echo "$0: the table of targets names no package" >&2; exit 1; }
packages=("${tests[@]}" "${table[@]}")
if [ $release_checks = yes ]; then
    packages+=("${release[@]}")
fi
if [ $list = yes ]; then
    printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'
    exit 0
fi
install_missing "${packages[@]}"
# npm, with which the web page's parts are installed (npm ci --prefix web),
# comes with Debian's nodejs as a package of its own, and inside the
# nodejs of other sources, which conflict with Debian's npm package.
if [ $release_checks = yes ] && ! command -v npm > /dev/null; then
    install_missing npm
fi
# A Dutch locale, in which the program must still write the decimal
# point; and the locale of each language of po/, in which the Debian
# package's check has man show its page.
locales=$(locale -a)
translations=$(cmake -P "$here/cmake/scripts/locales.cmake")
while read -r wanted; do
    [ -n "$wanted" ] || continue
    # locale -a names nl_NL.UTF-8 nl_NL.utf8.
    grep -qx "${wanted%%.*}\.utf8" <<< "$locales" || localedef -i "${wanted%%.*}" -c -f UTF-8 "$wanted"
done <<< "$(printf '%s\n' nl_NL.UTF-8 "$translations" | sort -u)"
