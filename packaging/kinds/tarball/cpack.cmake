# SPDX-License-Identifier: MIT
# The program, its manual page and documents in one top directory.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ABSVAL_BINARY_DIR};absval;tarball;/")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_ABSVAL_TARBALL_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
