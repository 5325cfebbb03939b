# SPDX-License-Identifier: MIT
# The Windows zip: the program and its texts in one folder.
absval_package_kind(zip
    DESCRIPTION "Windows zip"
    GENERATOR ZIP
    ARCHIVE zip
    SYSTEM Windows
    LINKING dynamic
    # the Windows manual it holds is made with groff
    TOOLS zip groff
    NEEDS unzip file dpkg-query msgexec lexgrog
    DEBIAN_PACKAGES zip unzip file groff-base gettext man-db)
