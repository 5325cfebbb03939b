# SPDX-License-Identifier: MIT
# Every setting of the build, with its help text: `cmake -D NAME=value`.
# BUILDING.md lists them too.  No environment variable changes them.

# A build is the native target unless it is a cross build: one with a
# toolchain file, the project's or a distribution's own, and no target
# named builds and installs the program for that toolchain, and ships no
# package of the table's.
set(default_target native)
if(CMAKE_CROSSCOMPILING)
    set(default_target "")
endif()
set(ABSVAL_TARGET "${default_target}" CACHE STRING
    "The entry of cmake/targets.cmake that this build is: its linking, its packages, the facts of its checks; none: a cross build's program only")
absval_target_entry("${ABSVAL_TARGET}" ABSVAL_TARGET)
set(ABSVAL_LINKING ${ABSVAL_TARGET_LINKING} CACHE STRING
    "How the Linux program is linked: dynamic; static-pie or static, where it then needs no C library installed")
set_property(CACHE ABSVAL_LINKING PROPERTY STRINGS dynamic static-pie static)
if(NOT ABSVAL_LINKING MATCHES "^(dynamic|static-pie|static)$")
    message(FATAL_ERROR "ABSVAL_LINKING is dynamic, static-pie or static, not ${ABSVAL_LINKING}")
endif()
set(ABSVAL_WARNINGS "" CACHE STRING
    "Warning options for the program and its tests, also in the cross builds that the tests make")
option(ABSVAL_HARDENING "Build the native program with Debian's hardening flags" ON)
option(ABSVAL_NOTICES
    "Write THIRD-PARTY-NOTICES of a static or Windows program from its link map (needs dpkg-query)" ON)
option(ABSVAL_C_LIBRARY_SOURCE
    "Pack the source of the C library that a static program links, from glibc-source" ON)
option(ABSVAL_INSTALL_LICENSE
    "cmake --install puts LICENSE (and a static program's notices) in share/licenses/absval" ON)
set(ABSVAL_PACKAGE_CONTACT "${ABSVAL_VENDOR} <absval@localhost>" CACHE STRING
    "Maintainer of the packages, as: name <address>")
option(ABSVAL_REQUIRE_ALL_TESTS "Fail where a test cannot run, instead of skipping it" OFF)
option(ABSVAL_TEST_VALGRIND "Run memcheck and the instruction count under valgrind" ON)
option(ABSVAL_TEST_IMPORTS "Check the libraries the program needs at run time" ON)

# What only those who work on absval need; the presets turn it on.
option(ABSVAL_DEVELOPER_MODE
    "The other targets' tests, the checks of the source (shellcheck, reuse) and, with ABSVAL_RELEASE_CHECKS, the release checks"
    OFF)
if(ABSVAL_DEVELOPER_MODE)
    # "all" is the table's targets as each configure reads it, so that a
    # target added later is tested in a tree configured before.
    set(ABSVAL_TEST_TARGETS "all" CACHE STRING
        "The targets of cmake/targets.cmake whose programs the tests build and run beside this build's own: all, those named, or none (empty)")
    if(ABSVAL_TEST_TARGETS STREQUAL "all")
        absval_targets(absval_test_targets)
        list(REMOVE_ITEM absval_test_targets native)
    else()
        set(absval_test_targets ${ABSVAL_TEST_TARGETS})
    endif()
    option(ABSVAL_SOURCE_CHECKS "The checks of the source (shellcheck, reuse), which no build's flags change" ON)
    # What the publication (the target publish of a tree with the release
    # checks) signs with and where it is published; the checks themselves
    # prove the unsigned packages, whatever these say.
    set(ABSVAL_SIGNING_KEY "" CACHE STRING
        "The OpenPGP key (a fingerprint or user ID of gpg's) that publish signs SHA256SUMS and the repositories with")
    set(ABSVAL_REPOSITORY_URL "https://absval.example.invalid/releases" CACHE STRING
        "Where the releases are published: the repositories, which the apt and RPM sources name, and each release's folder releases/VERSION; the default is a placeholder")
    set(ABSVAL_PREVIOUS_RELEASE "" CACHE PATH
        "The last release's repositories as published (its apt/ and rpm/), whose packages the release's repositories keep")
    set(ABSVAL_CODE_SIGNING_CERT "" CACHE FILEPATH
        "The Authenticode certificate (PEM) that publish signs absval.exe and the installers with")
    set(ABSVAL_CODE_SIGNING_KEY "" CACHE FILEPATH "The private key (PEM) of ABSVAL_CODE_SIGNING_CERT")
    set(ABSVAL_CODE_SIGNING_CA "/etc/ssl/certs/ca-certificates.crt" CACHE FILEPATH
        "The certificate authorities (PEM) that publish checks the Authenticode signatures and timestamps against")
    set(ABSVAL_TIMESTAMP_URL "" CACHE STRING "The timestamp authority that stamps the Authenticode signatures")
    set(ABSVAL_TIMESTAMP_CERT "" CACHE FILEPATH
        "A local timestamp authority's certificate (PEM), in place of ABSVAL_TIMESTAMP_URL; with ABSVAL_TIMESTAMP_KEY")
    set(ABSVAL_TIMESTAMP_KEY "" CACHE FILEPATH "The private key (PEM) of ABSVAL_TIMESTAMP_CERT")
    option(ABSVAL_RELEASE_CHECKS "Add the release checks: packages, reproducibility, distribution builds" OFF)
    # The release checks build, package and check every target, whose
    # programs the tests run first.
    if(ABSVAL_RELEASE_CHECKS AND NOT ABSVAL_TEST_TARGETS STREQUAL "all")
        message(FATAL_ERROR "ABSVAL_TEST_TARGETS is \"${ABSVAL_TEST_TARGETS}\", and the release checks "
            "package and check every target of cmake/targets.cmake, whose programs the tests run: "
            "configure the release tree with -DABSVAL_TEST_TARGETS=all")
    endif()
else()
    set(absval_test_targets "")
    set(ABSVAL_SOURCE_CHECKS OFF)
    set(ABSVAL_RELEASE_CHECKS OFF)
endif()
