# SPDX-License-Identifier: MIT
# The RPM package of a static program: it needs nothing of the system, so
# one package serves every rpm distribution of its processor.
absval_package_kind(rpm
    DESCRIPTION "RPM package"
    GENERATOR RPM
    PROGRAM root/usr/bin/absval
    SYSTEM Linux
    LINKING static-pie static
    TOOLS rpmbuild
    NEEDS rpm rpmlint dpkg-query lexgrog mandb apropos msgexec
    # with the source of the C library of its static program
    DEBIAN_PACKAGES rpm rpmlint glibc-source man-db gettext
    UPGRADE_NEEDS rpm
    UPGRADE unemulated)
