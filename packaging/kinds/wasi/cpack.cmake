# SPDX-License-Identifier: MIT
# The program, its runner, its manual page and documents in one top directory.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ABSVAL_BINARY_DIR};absval;wasi;/")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_ABSVAL_WASI_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
