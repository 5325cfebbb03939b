# SPDX-License-Identifier: MIT
# Makes the Arch Linux package, absval-VERSION-1-ARCH.pkg.tar.zst, from
# the files that cpack staged for its External generator
# (CPACK_EXTERNAL_PACKAGE_SCRIPT, set by cpack.cmake), with makepkg, as
# Arch builds a package from a PKGBUILD; and its .sha256 beside it.
# makepkg refuses to run as root and writes its folders into the
# package's .BUILDINFO: it runs in bubblewrap as the user nobody (65534),
# with the folders /startdir and /build, the system read-only and nothing
# of the environment but the time, so that two builds of one commit give
# the same bytes.
foreach(tool MAKEPKG BWRAP)
    if(NOT CPACK_ABSVAL_${tool})
        message(FATAL_ERROR "The Arch Linux package is made with makepkg (Debian's makepkg) "
            "in bubblewrap (bubblewrap): ${tool} is not found")
    endif()
endforeach()
set(work ${CPACK_TOPLEVEL_DIRECTORY}/makepkg)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/startdir ${work}/build)
file(COPY ${CPACK_TEMPORARY_DIRECTORY}/ DESTINATION ${work}/startdir/stage)

# Its fields: MIT and the licenses of what the program links in, as its
# link map says.
set(licenses MIT)
if(CPACK_ABSVAL_NOTICES)
    include("${CPACK_ABSVAL_BINARY_DIR}/third-party-facts.cmake")
    list(APPEND licenses ${ABSVAL_LICENSES})
endif()
list(TRANSFORM licenses REPLACE "(.+)" "'\\1'")
list(JOIN licenses " " licenses)
set(version ${CPACK_PACKAGE_VERSION})
set(architecture ${CPACK_ABSVAL_ARCH_ARCHITECTURE})
set(packager "${CPACK_PACKAGE_CONTACT}")
set(summary "${CPACK_ABSVAL_SUMMARY}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/PKGBUILD.in ${work}/startdir/PKGBUILD @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/makepkg.conf.in ${work}/startdir/makepkg.conf @ONLY)

execute_process(
    COMMAND ${CPACK_ABSVAL_BWRAP} --unshare-all --unshare-user --uid 65534 --gid 65534
        --ro-bind /usr /usr --ro-bind /etc /etc
        --symlink usr/bin /bin --symlink usr/sbin /sbin --symlink usr/lib /lib --symlink usr/lib64 /lib64
        --proc /proc --dev /dev --tmpfs /tmp --dir /var/lib/pacman
        --bind ${work}/startdir /startdir --bind ${work}/build /build --chdir /startdir
        --clearenv --setenv PATH /usr/bin --setenv HOME /build --setenv LC_ALL C.UTF-8 --setenv TZ UTC
        --setenv SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH}
        ${CPACK_ABSVAL_MAKEPKG} --config /startdir/makepkg.conf --nodeps --noconfirm --noprogressbar --nocolor
    COMMAND_ERROR_IS_FATAL ANY)

set(package ${CPACK_PACKAGE_DIRECTORY}/${CPACK_ABSVAL_ARCH_FILE})
file(COPY_FILE ${work}/startdir/packages/${CPACK_ABSVAL_ARCH_FILE} ${package})
file(SHA256 ${package} sum)
file(WRITE ${package}.sha256 "${sum}  ${CPACK_ABSVAL_ARCH_FILE}\n")
message(STATUS "${package}: made")
