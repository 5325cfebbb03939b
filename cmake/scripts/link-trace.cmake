# SPDX-License-Identifier: MIT
# Runs a link with wasm-ld's --trace and writes the files it loaded as the
# part of a GNU ld link map that third-party-notices.cmake reads: each
# archive member under "Archive member included", each object as LOAD.
# A linker launcher:
#   cmake -DMAP=absval.map -P link-trace.cmake -- <link command>
set(command)
set(after OFF)
foreach(i RANGE 1 ${CMAKE_ARGC})
    if(after AND DEFINED CMAKE_ARGV${i})
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(after ON)
    endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_VARIABLE trace RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the link failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${trace}")
set(objects "")
set(members "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ]+\\([^)]+\\)$")
        string(APPEND members "${line}\n")
    elseif(line MATCHES "^[^ ]+\\.(o|obj)$")
        string(APPEND objects "LOAD ${line}\n")
    else()
        message(FATAL_ERROR "wasm-ld --trace printed a line that names no file: ${line}")
    endif()
endforeach()
if(members STREQUAL "" AND objects STREQUAL "")
    message(FATAL_ERROR "wasm-ld --trace named no file that it loaded")
endif()
file(WRITE ${MAP} "Archive member included to satisfy reference by file (symbol)\n\n"
    "${members}\nLinker script and memory map\n\n${objects}")
