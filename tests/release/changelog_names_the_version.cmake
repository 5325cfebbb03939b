# SPDX-License-Identifier: MIT
# Fails unless the top entry of the changelog names the project's version.
#   cmake -DSOURCE=dir -DVERSION=1.2.3.4 -P changelog.cmake
include(${SOURCE}/cmake/modules/changelog.cmake)
absval_read_changelog(${SOURCE}/CHANGELOG.md top)
if(NOT top_VERSION STREQUAL VERSION)
    message(FATAL_ERROR "CHANGELOG.md's top entry is ${top_VERSION}, the project's version ${VERSION}")
endif()
message(STATUS "CHANGELOG.md: ${top_VERSION} of ${top_DATE}")
