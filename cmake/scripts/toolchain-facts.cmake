# SPDX-License-Identifier: MIT
# Prints what a toolchain file says of the programs it builds, one
# NAME=value a line: the system, processor and library architecture, the C++ and resource
# compilers, the emulator that runs its programs on this machine, and a
# Windows toolchain's 64-bit Wine loader.
# Run in a process of its own, so that the toolchain's settings (its
# environment among them) stay out of the build that asks.
#   cmake -DTOOLCHAIN=file -P toolchain-facts.cmake
include(${TOOLCHAIN})
foreach(fact CMAKE_SYSTEM_NAME CMAKE_SYSTEM_PROCESSOR CMAKE_LIBRARY_ARCHITECTURE CMAKE_CXX_COMPILER
        CMAKE_RC_COMPILER CMAKE_CROSSCOMPILING_EMULATOR ABSVAL_WINE64)
    message("${fact}=${${fact}}")
endforeach()
