# SPDX-License-Identifier: MIT
# The tarball of a static program, for any Linux of its processor.
absval_package_kind(tarball
    DESCRIPTION "Tarball"
    GENERATOR TGZ
    SYSTEM Linux
    LINKING static-pie static
    NEEDS chroot dpkg-query dpkg-parsechangelog xz)
