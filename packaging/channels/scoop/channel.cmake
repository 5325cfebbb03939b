# SPDX-License-Identifier: MIT
# The manifest that a Scoop bucket takes, made from the Windows zips, and
# the newest one at the top of the site, where checkver finds the next.
absval_channel(scoop
    DESCRIPTION "manifest of the Windows zips for a Scoop bucket"
    KINDS zip
    PUBLISH_WORDS url
    CHECK_WORDS url
    NEEDS python3 unzip)
