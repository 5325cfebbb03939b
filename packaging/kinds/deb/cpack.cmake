# SPDX-License-Identifier: MIT
# What cpack installs into the Debian package: the program and the Debian
# layout of its documents, not the GNU one.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_ABSVAL_BINARY_DIR};absval;program;/"
    "${CPACK_ABSVAL_BINARY_DIR};absval;debian;/")
