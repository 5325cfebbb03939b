# SPDX-License-Identifier: MIT
# The Debian package of a program linked with the system's C library.
absval_package_kind(deb
    DESCRIPTION "Debian package"
    GENERATOR DEB
    ARCHIVE deb
    PROGRAM root/usr/bin/absval
    SYSTEM Linux
    LINKING dynamic
    TOOLS dpkg-shlibdeps dpkg-architecture
    NEEDS dpkg-deb lintian hardening-check man lexgrog mandb apropos msgexec
    DEBIAN_PACKAGES dpkg-dev lintian devscripts man-db gettext
    UPGRADE_NEEDS piuparts mmdebstrap dpkg-scanpackages
    UPGRADE unemulated)
