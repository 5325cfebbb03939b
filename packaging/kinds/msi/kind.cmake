# SPDX-License-Identifier: MIT
# The Windows installer, made with wixl from the files that cpack's
# External generator stages.
absval_package_kind(msi
    DESCRIPTION "Windows installer"
    GENERATOR External
    PROGRAM wineprefix/drive_c/<windows_folder>/absval/absval.exe
    SYSTEM Windows
    LINKING dynamic
    # made with wixl and msibuild, its icon drawn with python3 and its
    # times held with faketime; the Windows manual it holds, with groff
    TOOLS wixl msibuild python3 faketime groff
    NEEDS msiinfo wineserver
    DEBIAN_PACKAGES wixl msitools python3 faketime groff-base
    UPGRADE always)
