# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (aarch64-linux-gnu).  Programs built here run on this machine under
# qemu-user, with the cross C library as their root: test discovery and
# every test use it, where it is installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)

# The cross C library, and the arm64 libraries that Debian installs
# through multiarch (libgtest-dev:arm64 for the tests), with their
# pkg-config files.
set(ABSVAL_CROSS_ROOT /usr/${CMAKE_LIBRARY_ARCHITECTURE})
set(CMAKE_FIND_ROOT_PATH ${ABSVAL_CROSS_ROOT} /)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ABSVAL_QEMU qemu-aarch64)
if(ABSVAL_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ABSVAL_QEMU} -L ${ABSVAL_CROSS_ROOT})
endif()
