# SPDX-License-Identifier: MIT
# Cross build of a WASI (preview 1) program, absval.wasm, with clang and
# Debian's wasi-libc.  Its programs run on this machine under node, with
# the runner that users are given beside the program (absval.mjs), which
# the tests start as they start any other program.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake's own modules have no WASI platform; ours is beside this file.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian installs wasi-libc and the wasm32 C++ and compiler run-time
# libraries under /usr/include/wasm32-wasi and /usr/lib/wasm32-wasi.
set(CMAKE_SYSROOT /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ABSVAL_NODE node)
if(ABSVAL_NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ABSVAL_NODE})
endif()
