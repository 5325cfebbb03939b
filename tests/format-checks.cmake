# SPDX-License-Identifier: MIT
# Checks that the program's compile options, as written to FILE, hold the
# format checks of Debian's hardening: -Wformat and
# -Werror=format-security.
#   cmake -DFILE=absval-compile-options.txt -P format-checks.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${FILE} options)
string(STRIP "${options}" options)
message(STATUS "compile options: ${options}")
separate_arguments(words UNIX_COMMAND "${options}")
foreach(flag -Wformat -Werror=format-security)
    if(NOT flag IN_LIST words)
        message(FATAL_ERROR "the program is compiled without ${flag}")
    endif()
endforeach()
