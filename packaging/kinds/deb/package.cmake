# SPDX-License-Identifier: MIT
# The Debian package, absval_VERSION_ARCH.deb: the program and the Debian
# layout of its documents (install component debian): the manual page and
# documents compressed, a Debian changelog and a machine-readable copyright
# file in place of LICENSE.
set(deb_architecture ${ABSVAL_DEBIAN_ARCHITECTURE})
if(NOT deb_architecture)
    set(absval_package_off "it is named for Debian's architecture, which dpkg-architecture (dpkg-dev) says")
    return()
endif()
absval_fact(deb_architecture ${deb_architecture})
set(absval_package_file ${PROJECT_NAME}_${PROJECT_VERSION}_${deb_architecture}.deb)

absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%a, %d %b %Y 12:00:00 +0000" ABSVAL_DEBIAN_DATE)
absval_document(README.md.gz ${PROJECT_SOURCE_DIR}/README.md GZIP)
absval_document(CHANGELOG.md.gz ${PROJECT_SOURCE_DIR}/CHANGELOG.md GZIP)
# The package's changelog in Debian's format points to CHANGELOG.md.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in changelog @ONLY)
absval_document(changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog GZIP)

# The license in Debian's machine-readable copyright format: the text of
# LICENSE after its title and copyright line, indented, with "." for an
# empty line.  A packager's own debian/ takes it too.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license_text " ${license}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright @ONLY)

absval_compressed_manual()
set(built ${CMAKE_CURRENT_BINARY_DIR})
install(FILES ${built}/absval.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT debian EXCLUDE_FROM_ALL)
foreach(lang IN LISTS absval_languages)
    install(FILES ${built}/${lang}/absval.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1
        COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${built}/README.md.gz ${built}/CHANGELOG.md.gz ${built}/changelog.gz
    ${built}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the program needs (dpkg-shlibdeps finds a
# cross-built program's in the multiarch directories of its own
# architecture, libc6:arm64 for arm64).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build is packaged for the architecture it was built for.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_architecture})
