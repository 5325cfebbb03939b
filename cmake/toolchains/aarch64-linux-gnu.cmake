# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (aarch64-linux-gnu).  Its programs run on this machine under qemu-user,
# which finds their dynamic loader and C library where Debian's multiarch
# puts them (libc6:arm64): test discovery and every test use it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)

# The cross C library, and the arm64 libraries that Debian installs
# through multiarch (libgtest-dev:arm64 for the tests), with their
# pkg-config files.
set(CMAKE_FIND_ROOT_PATH /usr/${CMAKE_LIBRARY_ARCHITECTURE} /)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Plain qemu-aarch64, without -L: qemu-user 7.2 started with
# "-L /usr/aarch64-linux-gnu" hangs in every fork of the emulated
# process, and the test binary forks to start the program.
find_program(ABSVAL_QEMU_AARCH64 qemu-aarch64)
if(ABSVAL_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ABSVAL_QEMU_AARCH64})
endif()
