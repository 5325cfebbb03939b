# SPDX-License-Identifier: MIT
# Every setting of the build, with its help text: `cmake -D NAME=value`.
# HACKING.md lists them too.

set(ABSVAL_WARNINGS "" CACHE STRING
    "Warning options for the program and its tests, also in the cross builds that the tests make")
option(ABSVAL_HARDENING "Build the native program with Debian's hardening flags" ON)
option(ABSVAL_STATIC "Link the Linux program statically: it then needs no C library installed" OFF)
option(ABSVAL_STATIC_PIE
    "With ABSVAL_STATIC, link it static-pie (position-independent); off for a C library that cannot" ON)
option(ABSVAL_NOTICES
    "Write THIRD-PARTY-NOTICES of a static or Windows program from its link map (needs dpkg-query)" ON)
option(ABSVAL_C_LIBRARY_SOURCE
    "Pack the source of the C library that a static program links, from glibc-source" ON)
option(ABSVAL_INSTALL_LICENSE
    "cmake --install puts LICENSE (and a static program's notices) in share/licenses/absval" ON)
set(ABSVAL_PACKAGE_CONTACT "${ABSVAL_VENDOR} <absval@localhost>" CACHE STRING
    "Maintainer of the packages, as: name <address>")

if(DEFINED ENV{CI} AND "$ENV{CI}")
    set(in_ci ON)
else()
    set(in_ci OFF)
endif()
option(ABSVAL_REQUIRE_ALL_TESTS
    "Fail where a test cannot run, instead of skipping it (on where CI is set)" ${in_ci})
option(ABSVAL_TEST_VALGRIND "Run memcheck and the instruction count under valgrind" ON)
option(ABSVAL_TEST_IMPORTS "Check the libraries the program needs at run time" ON)
absval_targets(all_targets)
list(REMOVE_ITEM all_targets native)
set(ABSVAL_TEST_TARGETS "${all_targets}" CACHE STRING
    "The targets of cmake/targets.cmake whose programs the tests build and run beside this build's own")
set(ABSVAL_SIGNING_KEY "" CACHE STRING
    "The OpenPGP key (a fingerprint or user ID of gpg's) that the release workflow signs SHA256SUMS with; none: unsigned")
option(ABSVAL_RELEASE_CHECKS "Add the release checks: packages, reproducibility, distribution builds" OFF)
