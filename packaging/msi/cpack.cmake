# SPDX-License-Identifier: MIT
# make-msi.cmake writes the installer and its checksum itself, and cpack's
# description of the staged files, a .json, is no download.
unset(CPACK_PACKAGE_CHECKSUM)
