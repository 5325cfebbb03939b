# SPDX-License-Identifier: MIT
# What the cross builds for Linux with Debian's cross compilers share;
# the file that includes this sets CMAKE_SYSTEM_PROCESSOR (as uname -m
# names it), triplet (the compiler's, which is also Debian's multiarch
# directory) and qemu (the qemu-user program of the processor).  Their
# programs run on this machine under qemu-user, which finds a dynamic
# program's loader and C library where Debian's multiarch puts them
# (libc6:arm64 for arm64): test discovery and every test use it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})

set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)

# The cross C library, and the libraries that Debian installs through
# multiarch (libgtest-dev:arm64 for the tests of an arm64 build), with
# their pkg-config files.
set(CMAKE_FIND_ROOT_PATH /usr/${CMAKE_LIBRARY_ARCHITECTURE} /)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Plain qemu, without -L: qemu-user 7.2 started with
# "-L /usr/aarch64-linux-gnu" hangs in every fork of the emulated
# process, and a cross build's test binary forks to start the program.
string(TOUPPER "ABSVAL_${qemu}" variable)
string(MAKE_C_IDENTIFIER "${variable}" variable)
find_program(${variable} ${qemu})
if(${variable})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${${variable}})
endif()
