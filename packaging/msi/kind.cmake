# SPDX-License-Identifier: MIT
# The Windows installer, made with wixl from the files that cpack's
# External generator stages.
absval_package_kind(msi
    DESCRIPTION "Windows installer"
    GENERATOR External
    SYSTEM Windows
    LINKING dynamic
    NEEDS msiinfo wineserver
    UPGRADE always)
