# SPDX-License-Identifier: MIT
# What cpack installs into the RPM package, under /usr, and its License:
# MIT and the licenses of what the program links in, as its link map says.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_ABSVAL_BINARY_DIR};absval;program;/"
    "${CPACK_ABSVAL_BINARY_DIR};absval;rpm;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(CPACK_ABSVAL_NOTICES)
    include("${CPACK_ABSVAL_BINARY_DIR}/third-party-facts.cmake")
    list(PREPEND ABSVAL_LICENSES MIT)
    list(JOIN ABSVAL_LICENSES " AND " CPACK_RPM_PACKAGE_LICENSE)
endif()
