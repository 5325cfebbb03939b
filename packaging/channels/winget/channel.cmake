# SPDX-License-Identifier: MIT
# The manifests that winget-pkgs takes, made from the Windows installers.
absval_channel(winget
    DESCRIPTION "manifests of the Windows installers for winget-pkgs"
    KINDS msi
    PUBLISH_WORDS url
    CHECK_WORDS url
    NEEDS python3 msiinfo)
