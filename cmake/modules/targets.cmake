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

# Sets <prefix>_<FIELD> for each field of the target <name>, <prefix>_LEFT_OUT
# to the GoogleTest patterns of its LEAVE_OUT joined with ":", and what its
# toolchain file says of its programs: <prefix>_SYSTEM, _PROCESSOR, _CXX,
# _OBJDUMP, _READELF, _WINDRES and _EMULATOR (the words that run its
# program on this machine, empty where it runs as it is).  A target
# without a toolchain file is built with this build's compiler.
function(absval_target_facts name prefix)
    foreach(field IN LISTS absval_target_fields)
        get_property(value GLOBAL PROPERTY absval_target_${name}_${field})
        set(${prefix}_${field} "${value}" PARENT_SCOPE)
    endforeach()
    get_property(leave_out GLOBAL PROPERTY absval_target_${name}_LEAVE_OUT)
    set(left_out)
    while(leave_out)
        list(POP_FRONT leave_out pattern why)
        list(APPEND left_out ${pattern})
    endwhile()
    list(JOIN left_out ":" left_out)
    set(${prefix}_LEFT_OUT "${left_out}" PARENT_SCOPE)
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

# Fails where CMakePresets.json says of a target other than the table
# does: its configure preset must exist and use the target's toolchain
# file (or none), link statically exactly where the target has static
# packages, and each of its package presets must package that preset.
function(absval_check_presets)
    set(file ${PROJECT_SOURCE_DIR}/CMakePresets.json)
    if(NOT EXISTS ${file})
        return() # a copy of the source without the presets builds all the same
    endif()
    file(READ ${file} json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    # Sets <out> to the value at <path> of the preset <name> of <kind>,
    # or of the first preset it inherits that has one.
    function(preset_value out kind name)
        string(JSON count LENGTH "${json}" ${kind})
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON this GET "${json}" ${kind} ${i} name)
            if(NOT this STREQUAL name)
                continue()
            endif()
            string(JSON value ERROR_VARIABLE missing GET "${json}" ${kind} ${i} ${ARGN})
            if(NOT missing)
                set(${out} "${value}" PARENT_SCOPE)
                return()
            endif()
            string(JSON type ERROR_VARIABLE none TYPE "${json}" ${kind} ${i} inherits)
            set(parents)
            if(type STREQUAL "STRING")
                string(JSON parents GET "${json}" ${kind} ${i} inherits)
            elseif(type STREQUAL "ARRAY")
                string(JSON n LENGTH "${json}" ${kind} ${i} inherits)
                math(EXPR n "${n} - 1")
                foreach(j RANGE ${n})
                    string(JSON parent GET "${json}" ${kind} ${i} inherits ${j})
                    list(APPEND parents ${parent})
                endforeach()
            endif()
            foreach(parent IN LISTS parents)
                preset_value(value ${kind} ${parent} ${ARGN})
                if(NOT value STREQUAL "NOTFOUND")
                    set(${out} "${value}" PARENT_SCOPE)
                    return()
                endif()
            endforeach()
            set(${out} NOTFOUND PARENT_SCOPE)
            return()
        endforeach()
        message(FATAL_ERROR "CMakePresets.json has no ${kind} entry ${name}")
    endfunction()

    # Fails, saying <why>, unless that value is <expected>.
    function(preset_must_be expected why kind name)
        preset_value(value ${kind} ${name} ${ARGN})
        if(NOT value STREQUAL expected)
            message(FATAL_ERROR "${why}; CMakePresets.json's ${name} has ${value}")
        endif()
    endfunction()

    absval_targets(targets)
    foreach(name IN LISTS targets)
        foreach(field TOOLCHAIN PRESET PACKAGES)
            get_property(${field} GLOBAL PROPERTY absval_target_${name}_${field})
        endforeach()
        set(expected NOTFOUND)
        if(TOOLCHAIN)
            set(expected "\${sourceDir}/cmake/toolchains/${TOOLCHAIN}")
        endif()
        preset_must_be("${expected}" "target ${name}: cmake/targets.cmake gives it the toolchain ${TOOLCHAIN}"
            configurePresets ${PRESET} toolchainFile)
        set(static OFF)
        foreach(package IN LISTS PACKAGES)
            if(package MATCHES "^(static|rpm)(-|$)")
                set(static ON)
            endif()
            preset_must_be(${PRESET} "target ${name}: its package preset ${package} must package its preset ${PRESET}"
                packagePresets ${package} configurePreset)
        endforeach()
        preset_value(linking configurePresets ${PRESET} cacheVariables ABSVAL_STATIC)
        if(NOT linking)
            set(linking OFF)
        endif()
        if((linking AND NOT static) OR (static AND NOT linking))
            message(FATAL_ERROR "target ${name}: its preset ${PRESET} sets ABSVAL_STATIC to "
                "${linking}, and its packages (${PACKAGES}) say otherwise")
        endif()
    endforeach()
endfunction()
