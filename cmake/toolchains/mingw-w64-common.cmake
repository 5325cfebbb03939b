# SPDX-License-Identifier: MIT
# What the Windows cross builds with Debian's mingw-w64 share; included by
# the toolchain file of each processor, which sets CMAKE_SYSTEM_PROCESSOR
# and the compilers' triplet first.  Their programs run on this machine
# under Wine.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ABSVAL_WINE wine)
if(ABSVAL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ABSVAL_WINE})
endif()
