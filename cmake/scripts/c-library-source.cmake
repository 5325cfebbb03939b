# SPDX-License-Identifier: MIT
# Packs the complete source of the C library that a static program links,
# as third-party-facts.cmake names it, from the files of Debian's package
# glibc-source, which must be of exactly that version: OUTPUT/<source>-
# <version>.tar.gz, one top directory holding glibc's upstream tarball and
# Debian's debian directory, members sorted, owned by root, dated EPOCH;
# and its .sha256.  Fails, saying why, where that source is not here.
#   cmake -DFACTS=... -DDPKG_QUERY=dpkg-query -DTAR=tar -DGZIP=gzip -DEPOCH=N
#         -DOUTPUT=dir -DSTAMP=file -P c-library-source.cmake
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
if(NOT ABSVAL_PART_glibc_SOURCE_VERSION)
    message(FATAL_ERROR "${FACTS}: the program links no GNU C Library")
endif()
set(source ${ABSVAL_PART_glibc_SOURCE})
set(version ${ABSVAL_PART_glibc_SOURCE_VERSION})
set(package glibc-source)

execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} ${package}
    OUTPUT_VARIABLE have RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
    set(have "not installed")
endif()
if(NOT have STREQUAL version)
    message(FATAL_ERROR "The program links ${source} ${version} (${ABSVAL_PART_glibc_PACKAGES}), "
        "and its corresponding source must ship with it; ${package} is ${have}: "
        "install ${package}=${version}")
endif()

execute_process(COMMAND ${DPKG_QUERY} -L ${package} OUTPUT_VARIABLE files
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "/usr/src/glibc/[^\n]+" files "${files}")
set(members)
foreach(file IN LISTS files)
    if(NOT IS_DIRECTORY ${file})
        string(REPLACE "/usr/src/" "" member ${file})
        list(APPEND members ${member})
    endif()
endforeach()
list(SORT members)
list(FILTER members INCLUDE REGEX "^glibc/(glibc-[^/]+\\.tar\\.xz|debian/.*)$")
if(NOT "glibc/debian/changelog" IN_LIST members OR NOT members MATCHES "glibc/glibc-[^/;]+\\.tar\\.xz")
    message(FATAL_ERROR "${package} holds no upstream tarball or no debian/changelog")
endif()
file(STRINGS /usr/src/glibc/debian/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^${source} \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL version)
    message(FATAL_ERROR "${package}'s debian/changelog begins \"${top}\", not ${source} (${version})")
endif()

set(name ${source}-${version})
set(tarball ${OUTPUT}/${name}.tar.gz)
string(REPLACE ";" "\n" list "${members}")
file(WRITE ${OUTPUT}/c-library-source.list "${list}\n")
execute_process(
    COMMAND ${TAR} --format=gnu --no-recursion -C /usr/src -T ${OUTPUT}/c-library-source.list
        --transform=s|^glibc|${name}| --mtime=@${EPOCH} --owner=0 --group=0 --numeric-owner
        --mode=go-w,u+w -cf -
    COMMAND ${GZIP} -9n
    OUTPUT_FILE ${tarball}
    COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${tarball} sum)
file(WRITE ${tarball}.sha256 "${sum}  ${name}.tar.gz\n")
file(WRITE ${STAMP} "${tarball}\n")
