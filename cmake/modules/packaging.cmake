# SPDX-License-Identifier: MIT
# The packages: a Debian package of the native build (cpack -G DEB) and a
# zip of the Windows build (cpack -G ZIP), each with a SHA-256 checksum
# file beside it.
set(CPACK_PACKAGE_NAME absval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "absval developers")
set(CPACK_PACKAGE_CONTACT "${ABSVAL_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[absval is a small console dialogue. It asks, in Dutch, for a real
number, shows the number as it was read in single precision, in fixed
notation with six decimals, shows its absolute value, and waits for Enter
before it ends with exit status 0.]])
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Member times and the stripped exe's PE time stamp from
# SOURCE_DATE_EPOCH, and the zip's DOS times in UTC, so that two builds
# of one commit give the same packages.
configure_file(cmake/templates/cpack-reproducible.cmake.in cpack-reproducible.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-reproducible.cmake)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/zip-in-order.cmake)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Depends from the libraries the program needs (dpkg-shlibdeps finds a
    # cross-built program's in the multiarch directories of its own
    # architecture, libc6:arm64 for arm64).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # A cross build is packaged for the architecture it was built for.
    if(CMAKE_CROSSCOMPILING)
        find_program(DPKG_ARCHITECTURE dpkg-architecture)
        if(DPKG_ARCHITECTURE)
            execute_process(
                COMMAND ${DPKG_ARCHITECTURE} -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
        else()
            message(WARNING "No dpkg-architecture (dpkg-dev): the Debian package of this "
                "cross build would be named for the build machine's architecture")
        endif()
    endif()
    # The program and the Debian layout of its documents, not the GNU one.
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${PROJECT_BINARY_DIR};${PROJECT_NAME};program;/"
        "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
endif()
include(CPack)
