# SPDX-License-Identifier: MIT
# The table of targets (cmake/targets.cmake) and what is read from it.

set(absval_target_fields TOOLCHAIN PRESET TOOLS LAUNCHER_ENV FIXTURE HINT TIME_SCALE
    TEST_ARGS LEAVE_OUT IMPORTS FORBIDDEN_SYMBOLS INSTRUCTIONS PACKAGES)

# Records one target of the table; cmake/targets.cmake says what each
# field means.
function(absval_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOOLCHAIN;PRESET;FIXTURE;HINT;TIME_SCALE;FORBIDDEN_SYMBOLS;INSTRUCTIONS"
        "TOOLS;LAUNCHER_ENV;TEST_ARGS;LEAVE_OUT;IMPORTS;PACKAGES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "target ${name}: unknown words ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_TIME_SCALE)
        set(arg_TIME_SCALE 1)
    endif()
    set_property(GLOBAL APPEND PROPERTY absval_targets ${name})
    foreach(field IN LISTS absval_target_fields)
        set_property(GLOBAL PROPERTY absval_target_${name}_${field} "${arg_${field}}")
    endforeach()
endfunction()

# Sets <out> to the names of the targets, in the table's order.
function(absval_targets out)
    get_property(names GLOBAL PROPERTY absval_targets)
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# Sets <prefix>_<FIELD> for each field of the target <name>, and what its
# toolchain file says of its programs: <prefix>_SYSTEM, _PROCESSOR, _CXX,
# _OBJDUMP, _READELF, _WINDRES and _EMULATOR (the words that run its
# program on this machine, empty where it runs as it is).  A target
# without a toolchain file is built with this build's compiler.
function(absval_target_facts name prefix)
    foreach(field IN LISTS absval_target_fields)
        get_property(value GLOBAL PROPERTY absval_target_${name}_${field})
        set(${prefix}_${field} "${value}" PARENT_SCOPE)
    endforeach()
    get_property(toolchain GLOBAL PROPERTY absval_target_${name}_TOOLCHAIN)
    if(toolchain)
        set(file ${PROJECT_SOURCE_DIR}/cmake/toolchains/${toolchain})
        execute_process(COMMAND ${CMAKE_COMMAND} -DTOOLCHAIN=${file}
                -P ${PROJECT_SOURCE_DIR}/cmake/scripts/toolchain-facts.cmake
            ERROR_VARIABLE facts RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "target ${name}: cannot read ${file}:\n${facts}")
        endif()
        string(REGEX MATCHALL "[A-Z_]+=[^\n]*" facts "${facts}")
        foreach(fact IN LISTS facts)
            string(REGEX MATCH "^([A-Z_]+)=(.*)" _ "${fact}")
            set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        endforeach()
        set(${prefix}_TOOLCHAIN ${file} PARENT_SCOPE)
        string(REGEX REPLACE "g\\+\\+$" "" tools ${CMAKE_CXX_COMPILER})
        set(objdump ${tools}objdump)
        set(readelf ${tools}readelf)
    else()
        set(objdump ${CMAKE_OBJDUMP})
        set(readelf ${CMAKE_READELF})
    endif()
    set(${prefix}_SYSTEM ${CMAKE_SYSTEM_NAME} PARENT_SCOPE)
    set(${prefix}_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR} PARENT_SCOPE)
    set(${prefix}_CXX ${CMAKE_CXX_COMPILER} PARENT_SCOPE)
    set(${prefix}_WINDRES "${CMAKE_RC_COMPILER}" PARENT_SCOPE)
    set(${prefix}_OBJDUMP ${objdump} PARENT_SCOPE)
    set(${prefix}_READELF ${readelf} PARENT_SCOPE)
    set(${prefix}_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}" PARENT_SCOPE)
endfunction()

# Sets <out> to those of the programs named after it that are not found,
# each once.
function(absval_missing_programs out)
    set(missing)
    foreach(program IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "${program}" id)
        find_program(ABSVAL_TOOL_${id} ${program})
        if(NOT ABSVAL_TOOL_${id})
            list(APPEND missing ${program})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES missing)
    set(${out} ${missing} PARENT_SCOPE)
endfunction()
