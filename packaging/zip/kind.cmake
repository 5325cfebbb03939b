# SPDX-License-Identifier: MIT
# The Windows zip: the program and its texts in one folder.
absval_package_kind(zip
    DESCRIPTION "Windows zip"
    GENERATOR ZIP
    SYSTEM Windows
    LINKING dynamic
    NEEDS unzip file dpkg-query)
