# SPDX-License-Identifier: MIT
# The installer is made by make-msi.cmake from the files that cpack stages.
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-msi.cmake")
# make-msi.cmake writes the installer and its checksum itself, and cpack's
# description of the staged files, a .json, is no download.
unset(CPACK_PACKAGE_CHECKSUM)
