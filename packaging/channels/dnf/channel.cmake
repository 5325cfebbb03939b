# SPDX-License-Identifier: MIT
# The RPM repository of the release's RPMs, for dnf and zypper: the RPMs
# signed, repomd.xml signed, the last release's packages kept.
absval_channel(dnf
    DESCRIPTION "RPM repository of the RPMs, for dnf and zypper"
    KINDS rpm
    PUBLISH_WORDS url key
    CHECK_WORDS key
    NEEDS createrepo_c rpmsign rpm dnf zypper gpg gpgconf python3)
