# SPDX-License-Identifier: MIT
# What cpack stages for makepkg, under /usr, which make-package.cmake packs
# and writes the checksum of; cpack's description of the staged files, a
# .json, is no download.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_ABSVAL_BINARY_DIR};absval;program;/"
    "${CPACK_ABSVAL_BINARY_DIR};absval;arch;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-package.cmake")
unset(CPACK_PACKAGE_CHECKSUM)
