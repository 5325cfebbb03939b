#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs on Debian, as root, what absval's builds and checks need, and
# the Dutch locale that a test runs the program in: the packages of the
# whole test suite, and with --release also those of the release checks.
# Installs only what is missing; prints the lists with --list.
#   tools/debian-packages.sh [--release] [--list]
set -euo pipefail

# The native build and its tests, with GCC and with Clang, and Ninja, which
# the developer presets build with; the cross
# builds for 32- and 64-bit Windows and Wine to run them; the cross build
# for arm64, qemu to run it, the arm64 C library that its package's
# Depends come from and the static one that the static arm64 program
# links; the cross builds of the static programs for 32-bit ARM, with the
# C library it links, and for IBM Z, with its own; the terminal emulator
# library of the screen tests; the manual's check, and po4a, which makes
# its translations; the checks of the shell scripts and of every file's
# license.
tests=(cmake make ninja-build g++ clang libgtest-dev valgrind binutils file pkgconf libvterm-dev
       g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64
       g++-aarch64-linux-gnu qemu-user libc6:arm64 libc6-dev:arm64
       g++-arm-linux-gnueabihf libc6-dev:armhf g++-s390x-linux-gnu
       man-db groff-base po4a locales shellcheck reuse)
# What the packages are made and checked with: git for the source tarball,
# Debian's, RPM's and Windows' packaging tools and their linters, a static
# qemu for an empty root, the clean Debian root the .deb is tried in,
# debhelper for a packager's build of the tarball, the C library's source
# that ships beside the static programs, faketime, python3, which draws
# the installer's icon, reprotest, which varies the builds that must come
# out the same, gpg for the release's signatures, apt-utils and xz, which
# make the apt repository, and createrepo-c, which makes the RPM one, that
# python3 serves to their checks, dnf and zypper, which install from the
# latter, and osslsigncode and openssl, which sign the Windows programs
# with a certificate that the check makes.
release=(git dpkg-dev gzip tar zip unzip lintian devscripts rpm rpmlint
         qemu-user-static piuparts mmdebstrap debhelper glibc-source
         wixl msitools faketime python3 reprotest util-linux gnupg gpgv
         apt-utils xz-utils createrepo-c dnf zypper osslsigncode openssl)

packages=("${tests[@]}")
list=no
for word in "$@"; do
    case $word in
    --release) packages+=("${release[@]}") ;;
    --list) list=yes ;;
    *) echo "usage: $0 [--release] [--list]" >&2; exit 2 ;;
    esac
done
if [ $list = yes ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null) || status=
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    # The architectures of the packages named with one (libc6:arm64).
    for architecture in $(printf '%s\n' "${packages[@]}" | sed -n 's/^[^:]*://p' | sort -u); do
        dpkg --add-architecture "$architecture"
    done
    # Wait for another apt or dpkg (unattended upgrades) to finish, rather
    # than fail at once on its lock.
    lock=(-o DPkg::Lock::Timeout=600)
    apt-get "${lock[@]}" update -q
    DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

# A Dutch locale, in which the program must still write the decimal point.
locales=$(locale -a)
grep -qx 'nl_NL\.utf8' <<< "$locales" || localedef -i nl_NL -c -f UTF-8 nl_NL.UTF-8
