# SPDX-License-Identifier: MIT
# The RPM package of a static build, absval-VERSION-1.ARCH.rpm, for RHEL,
# Alma and Rocky 8 and 9, Fedora and openSUSE: the static program needs
# nothing of the system, so it requires nothing.  What rpmbuild is given
# is our own template, rpm-package.in, as CPack's always writes a Group.
# rpmbuild reads the file list's globs under the build folder with its
# own parser, which takes a quote in the folder's path for one of its
# own: "File not found".
if(PROJECT_BINARY_DIR MATCHES "['\"]")
    set(absval_package_off "rpmbuild cannot read its file list in a build folder whose path holds a quote "
        "(${PROJECT_BINARY_DIR}): build in a folder without one")
    string(CONCAT absval_package_off ${absval_package_off})
    return()
endif()
absval_platform(linux ${CMAKE_SYSTEM_PROCESSOR} linux)
absval_fact(rpm_architecture ${linux_RPM_ARCHITECTURE})
set(absval_package_file ${PROJECT_NAME}-${PROJECT_VERSION}-1.${linux_RPM_ARCHITECTURE}.rpm)

# The layout (install component rpm): the manual page compressed, the
# documents as they are, the licenses in the licenses directory.
absval_install_distribution_documents(rpm)
set(man_directories)
foreach(lang IN LISTS absval_languages)
    list(APPEND man_directories /usr/share/man/${lang} /usr/share/man/${lang}/man1)
endforeach()

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${linux_RPM_ARCHITECTURE})
# MIT and the licenses of what the program links in, which cpack.cmake
# reads from the build.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_SUMMARY "${ABSVAL_SUMMARY}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_USER_BINARY_SPECFILE ${CMAKE_CURRENT_LIST_DIR}/rpm-package.in)
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%a %b %d %Y" ABSVAL_RPM_DATE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.rpm.in changelog.rpm @ONLY)
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# A translated page is of its language, which a system that installs
# only some languages (%_install_langs) leaves out.
set(CPACK_RPM_USER_FILELIST
    "%doc /usr/share/doc/absval/README.md"
    "%doc /usr/share/doc/absval/CHANGELOG.md"
    "%license /usr/share/licenses/absval/LICENSE")
foreach(lang IN LISTS absval_languages)
    list(APPEND CPACK_RPM_USER_FILELIST "%lang(${lang}) /usr/share/man/${lang}/man1/absval.1.gz")
endforeach()
if(absval_notices)
    list(APPEND CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/absval/THIRD-PARTY-NOTICES")
endif()
# The package owns its own directories only.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 ${man_directories} /usr/share/licenses)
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
set(CPACK_ABSVAL_NOTICES "${absval_notices}")
