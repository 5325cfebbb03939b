# SPDX-License-Identifier: MIT
# What the Windows cross builds with Debian's mingw-w64 share; included by
# the toolchain file of each processor, which sets CMAKE_SYSTEM_PROCESSOR,
# the compilers' triplet and the names of the Wine loader that runs its
# programs on this machine first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps the loaders of its wine32 and wine64 packages in
# /usr/lib/wine, and puts a `wine` on PATH that picks one.
find_program(ABSVAL_WINE NAMES ${wine_loaders} PATHS /usr/lib/wine)
if(ABSVAL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ABSVAL_WINE})
endif()
# The 64-bit loader, which makes a prefix that both programs run in: the
# installers' checks try them there.
find_program(ABSVAL_WINE64 NAMES wine64 PATHS /usr/lib/wine)
