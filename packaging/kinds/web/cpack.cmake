# SPDX-License-Identifier: MIT
# The page and what it reads, in one folder.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ABSVAL_BINARY_DIR};absval;web;/")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_ABSVAL_WEB_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
