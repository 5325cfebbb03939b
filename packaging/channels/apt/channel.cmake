# SPDX-License-Identifier: MIT
# The apt repository of the release's Debian packages, signed, with the
# last release's packages kept and its indexes by their sums.
absval_channel(apt
    DESCRIPTION "apt repository of the Debian packages"
    KINDS deb
    PUBLISH_WORDS url key
    CHECK_WORDS key base
    NEEDS apt-ftparchive xz gpg python3 chroot)
