# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64 (x86_64-w64-mingw32).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
# The 64-bit loader itself: started with the 32-bit one, as Debian's `wine`
# does where wine32 is installed too, a 64-bit program goes through
# start.exe and ShellExecuteEx, which now and then failed with "Internal
# error".
set(wine_loaders wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
