# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-w64-mingw32)
set(wine_loaders wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
