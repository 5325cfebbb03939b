# SPDX-License-Identifier: MIT
# The Arch Linux package of a static program, made by makepkg from a
# PKGBUILD, as Arch builds its packages.
absval_package_kind(arch
    DESCRIPTION "Arch Linux package"
    GENERATOR External
    PROGRAM root/usr/bin/absval
    SYSTEM Linux
    LINKING static-pie static
    # makepkg, run as an unprivileged user in bubblewrap, packs with
    # bsdtar and zstd under fakeroot
    TOOLS makepkg bwrap bsdtar zstd fakeroot
    NEEDS pacman bsdtar zstd lexgrog mandb apropos msgexec
    DEBIAN_PACKAGES makepkg pacman-package-manager bubblewrap libarchive-tools zstd fakeroot man-db gettext
    UPGRADE unemulated)
