# SPDX-License-Identifier: MIT
# The packages, each with a SHA-256 checksum file beside it: a Debian
# package of a Linux build (cpack -G DEB); a tarball and an RPM package of
# a static Linux build (TGZ, RPM); a zip of a Windows build (ZIP).
set(CPACK_PACKAGE_NAME absval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ABSVAL_VENDOR}")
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
# of one commit give the same packages; what each package of a static
# build holds.
configure_file(cmake/templates/cpack-project.cmake.in cpack-project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-project.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/archive-in-order.cmake)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME ${ABSVAL_WINDOWS_NAME})
    # The zip unpacks into one folder, absval-VERSION-win64.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    # The installer, absval-VERSION-win64.msi: cpack's External generator
    # stages the files, cmake/scripts/msi.cmake makes it with wixl.  Its
    # codes are name-based UUIDs in absval's own namespace, never random:
    # the upgrade code of a platform stays the same from version to
    # version (never change the namespace or its names), the product and
    # package codes are the version's, and the components' stay with their
    # files.
    set(namespace fda0c919-13f1-486f-80c6-96e435716e2c)
    set(platform ${ABSVAL_MSI_PLATFORM})
    string(UUID ABSVAL_MSI_UPGRADE_CODE NAMESPACE ${namespace} NAME "upgrade ${platform}" TYPE SHA1 UPPER)
    string(UUID ABSVAL_MSI_PRODUCT_CODE NAMESPACE ${namespace}
        NAME "product ${PROJECT_VERSION} ${platform}" TYPE SHA1 UPPER)
    string(UUID CPACK_ABSVAL_MSI_PACKAGE_CODE NAMESPACE ${namespace}
        NAME "package ${PROJECT_VERSION} ${platform}" TYPE SHA1 UPPER)
    string(UUID ABSVAL_MSI_PROGRAM_COMPONENT NAMESPACE ${namespace}
        NAME "component program ${platform}" TYPE SHA1 UPPER)
    string(UUID ABSVAL_MSI_START_MENU_COMPONENT NAMESPACE ${namespace}
        NAME "component start menu ${platform}" TYPE SHA1 UPPER)
    # The summary's platform is Intel for a 32-bit package.
    if(platform STREQUAL "x64")
        set(ABSVAL_MSI_PROGRAM_FILES ProgramFiles64Folder)
        set(ABSVAL_MSI_WIN64 yes)
        set(CPACK_ABSVAL_MSI_TEMPLATE "x64;1033")
    else()
        set(ABSVAL_MSI_PROGRAM_FILES ProgramFilesFolder)
        set(ABSVAL_MSI_WIN64 no)
        set(CPACK_ABSVAL_MSI_TEMPLATE "Intel;1033")
    endif()
    configure_file(cmake/templates/absval.wxs.in absval.wxs @ONLY)
    find_program(WIXL wixl)
    find_program(MSIBUILD msibuild)
    find_program(FAKETIME faketime)
    set(CPACK_ABSVAL_WIXL ${WIXL})
    set(CPACK_ABSVAL_MSIBUILD ${MSIBUILD})
    set(CPACK_ABSVAL_FAKETIME ${FAKETIME})
    set(CPACK_ABSVAL_WXS ${CMAKE_CURRENT_BINARY_DIR}/absval.wxs)
    set(CPACK_ABSVAL_MSI_PLATFORM ${platform})
    set(CPACK_ABSVAL_MSI_SUBJECT "absval ${PROJECT_VERSION}")
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/scripts/msi.cmake)
elseif(ABSVAL_STATIC)
    set(CPACK_GENERATOR TGZ RPM)
    # One package for RHEL, Alma and Rocky 8 and 9, Fedora and openSUSE:
    # the static program needs nothing of the system, so it requires
    # nothing.
    set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
    # MIT and the licenses of what the program links in, which
    # cpack-project.cmake reads from the build.
    set(CPACK_RPM_PACKAGE_LICENSE MIT)
    # An RPM summary starts with a capital.
    string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
    string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(CPACK_RPM_PACKAGE_SUMMARY "${first}${rest}")
    set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
    set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
    set(CPACK_PACKAGE_RELOCATABLE OFF)
    set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
    set(CPACK_RPM_USER_BINARY_SPECFILE ${PROJECT_SOURCE_DIR}/cmake/templates/rpm-package.in)
    absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%a %b %d %Y" ABSVAL_RPM_DATE)
    configure_file(cmake/templates/changelog.rpm.in changelog.rpm @ONLY)
    set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
    set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CPACK_RPM_USER_FILELIST
        "%doc /usr/share/doc/absval/README.md"
        "%doc /usr/share/doc/absval/CHANGELOG.md"
        "%license /usr/share/licenses/absval/LICENSE")
    if(absval_notices)
        list(APPEND CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/absval/THIRD-PARTY-NOTICES")
    endif()
    # The package owns its own directories only.
    set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
        /usr/share/man /usr/share/man/man1 /usr/share/licenses)
    # No build host and no time but the build's epoch in the package; no
    # build-id links, and none of the distribution's scripts after the
    # install (Debian's compress no manual page and fail under dash; the
    # program is stripped by cpack).
    string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
        "%define _buildhost absval"
        "%define use_source_date_epoch_as_buildtime 1"
        "%define clamp_mtime_to_source_date_epoch 1"
        "%define _build_id_links none")
    set(CPACK_RPM_SPEC_INSTALL_POST "%{nil}")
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
