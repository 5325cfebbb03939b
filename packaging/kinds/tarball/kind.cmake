# SPDX-License-Identifier: MIT
# The tarball of a static program, for any Linux of its processor.
absval_package_kind(tarball
    DESCRIPTION "Tarball"
    GENERATOR TGZ
    ARCHIVE tar.gz
    PROGRAM /absval
    SYSTEM Linux
    LINKING static-pie static
    TOOLS tar gzip
    NEEDS chroot dpkg-query dpkg-parsechangelog xz lexgrog mandb apropos msgexec
    # with the source of the C library of its static program
    DEBIAN_PACKAGES tar gzip xz-utils dpkg-dev glibc-source man-db gettext)
