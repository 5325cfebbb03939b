# SPDX-License-Identifier: MIT
# Packs the complete source of the C library that a static program links,
# as third-party-facts.cmake names it, from the files of Debian's package
# glibc-source, which must be of exactly that version: OUTPUT/<source>-
# <version>.tar.gz, one top directory holding what glibc-source installs
# in /usr/src/glibc (the library's source as Debian built it, in a tarball
# of glibc's name with Debian's patches already applied, and Debian's
# debian directory) and a README that says so, members sorted, owned by
# root, dated EPOCH; and its .sha256.  Fails, saying why, where that
# source is not here.
#   cmake -DFACTS=... -DDPKG_QUERY=dpkg-query -DTAR=tar -DGZIP=gzip -DEPOCH=N
#         -DPROJECT_VERSION=V -DOUTPUT=dir -DSTAMP=file -P c-library-source.cmake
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
    message(FATAL_ERROR "${package} holds no tarball of the library or no debian/changelog")
endif()
file(STRINGS /usr/src/glibc/debian/changelog top ENCODING UTF-8 LIMIT_COUNT 1)
if(NOT top MATCHES "^${source} \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL version)
    message(FATAL_ERROR "${package}'s debian/changelog begins \"${top}\", not ${source} (${version})")
endif()

set(name ${source}-${version})
set(tarball ${OUTPUT}/${name}.tar.gz)
list(FILTER files INCLUDE REGEX "/glibc-[^/]+\\.tar\\.xz$")
get_filename_component(library ${files} NAME)
string(CONFIGURE [[
The source of the GNU C Library in absval's static programs
===========================================================

This is the complete source of the GNU C Library (glibc) that absval
@PROJECT_VERSION@'s static Linux programs were linked with, as Debian
built it: the files that Debian's package glibc-source of this version
installs in /usr/src/glibc.

  Debian source package: @source@
  Version:               @version@

  @library@
      the library's source, with Debian's patches already applied
  debian/
      Debian's packaging of it: its rules, changelog, copyright and,
      for reference, its patches

The tarball is not GNU's release tarball of that name: its checksum is
not that of GNU's signed release, and it holds Debian's patches, among
them the updates of the stable branch that its NEWS begins with. Do not
apply debian/patches to it a second time. Debian's source package of
this version holds GNU's tarball and the patches apart:

  apt-get source @source@=@version@

To build the library, unpack the tarball and follow its INSTALL file;
absval's BUILDING.md says how to link absval with a C library of your
own.
]] readme @ONLY)
file(WRITE ${OUTPUT}/c-library-readme/glibc/README "${readme}")
file(CHMOD ${OUTPUT}/c-library-readme/glibc/README PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
string(REPLACE ";" "\n" list "${members}")
file(WRITE ${OUTPUT}/c-library-source.list "${list}\n")
execute_process(
    COMMAND ${TAR} --format=gnu --no-recursion -C /usr/src -T ${OUTPUT}/c-library-source.list
        -C ${OUTPUT}/c-library-readme glibc/README --transform=s|^glibc|${name}| --mtime=@${EPOCH} --owner=0 --group=0 --numeric-owner
        --mode=go-w,u+w -cf -
    COMMAND ${GZIP} -9n
    OUTPUT_FILE ${tarball}
    COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${tarball} sum)
file(WRITE ${tarball}.sha256 "${sum}  ${name}.tar.gz\n")
file(WRITE ${STAMP} "${tarball}\n")
