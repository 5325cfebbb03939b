# SPDX-License-Identifier: MIT
# Reads the table of targets and package kinds (cmake/targets.cmake), and
# writes the presets that it stands for (cmake/target-presets.json).

set(absval_target_fields DESCRIPTION TOOLCHAIN LINKING TOOLS LAUNCHER_ENV FIXTURE HINT
    TIME_SCALE TEST_ARGS LEAVE_OUT IMPORTS FORBIDDEN_SYMBOLS PACKAGES)
set(absval_kind_fields DESCRIPTION GENERATOR NEEDS FACTS UPGRADE)

# Stores the entry <name> of the <table> (target or kind): its name in
# the list absval_<table>s, and each field of absval_<table>_fields from
# the caller's arg_<FIELD>.
function(absval_store_entry table name)
    set_property(GLOBAL APPEND PROPERTY absval_${table}s ${name})
    foreach(field IN LISTS absval_${table}_fields)
        set_property(GLOBAL PROPERTY absval_${table}_${name}_${field} "${arg_${field}}")
    endforeach()
endfunction()

# Records one target of the table; cmake/targets.cmake says what each
# field means.
function(absval_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg ""
        "DESCRIPTION;TOOLCHAIN;LINKING;FIXTURE;HINT;TIME_SCALE;FORBIDDEN_SYMBOLS"
        "TOOLS;LAUNCHER_ENV;TEST_ARGS;LEAVE_OUT;IMPORTS;PACKAGES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "target ${name}: unknown words ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT name MATCHES "^[a-z][a-z0-9]*(-[a-z0-9_]+)*$")
        message(FATAL_ERROR "target ${name}: a name is lower case words joined with -")
    endif()
    if(NOT arg_DESCRIPTION)
        message(FATAL_ERROR "target ${name}: no DESCRIPTION")
    endif()
    if(NOT arg_TIME_SCALE)
        set(arg_TIME_SCALE 1)
    endif()
    if(NOT arg_LINKING)
        set(arg_LINKING dynamic)
    endif()
    if(NOT arg_LINKING MATCHES "^(dynamic|static|static-pie)$")
        message(FATAL_ERROR "target ${name}: LINKING is dynamic, static or static-pie, not ${arg_LINKING}")
    endif()
    get_property(kinds GLOBAL PROPERTY absval_kinds)
    foreach(kind IN LISTS arg_PACKAGES)
        if(NOT kind IN_LIST kinds)
            message(FATAL_ERROR "target ${name}: no package kind ${kind}; the kinds are ${kinds}")
        endif()
        # A tarball or an RPM is for any distribution: it needs nothing of
        # the system, and a Debian package takes its C library from it.
        if(kind MATCHES "^(tarball|rpm)$" AND arg_LINKING STREQUAL "dynamic")
            message(FATAL_ERROR "target ${name}: a ${kind} is of a static program: LINKING static-pie or static")
        elseif(kind STREQUAL "deb" AND NOT arg_LINKING STREQUAL "dynamic")
            message(FATAL_ERROR "target ${name}: a deb is of a program linked dynamically")
        endif()
    endforeach()
    absval_store_entry(target ${name})
endfunction()

# Records one kind of package; cmake/targets.cmake says what each field
# means.
function(absval_package_kind name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;GENERATOR;UPGRADE" "NEEDS;FACTS")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_DESCRIPTION OR NOT arg_GENERATOR)
        message(FATAL_ERROR "package kind ${name}: a DESCRIPTION, a GENERATOR and no other words "
            "(${arg_UNPARSED_ARGUMENTS})")
    endif()
    if(arg_UPGRADE AND NOT arg_UPGRADE MATCHES "^(unemulated|always)$")
        message(FATAL_ERROR "package kind ${name}: UPGRADE is unemulated or always")
    endif()
    absval_store_entry(kind ${name})
endfunction()

# Sets <out> to the names of the targets, in the table's order.
function(absval_targets out)
    get_property(names GLOBAL PROPERTY absval_targets)
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# Sets <prefix>_<FIELD> for each field of the package kind <name>.
function(absval_kind_facts name prefix)
    foreach(field IN LISTS absval_kind_fields)
        get_property(value GLOBAL PROPERTY absval_kind_${name}_${field})
        set(${prefix}_${field} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sets <prefix>_<FIELD> for each field of the target <name>, <prefix>_LEFT_OUT
# to the GoogleTest patterns of its LEAVE_OUT joined with ":", and what its
# toolchain file says of its programs: <prefix>_SYSTEM, _PROCESSOR,
# _LIBRARY_ARCHITECTURE, _CXX,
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
        # Read once per configure: each target's facts are asked for
        # several times, and two targets may share a toolchain.
        get_property(facts GLOBAL PROPERTY absval_toolchain_facts_${toolchain})
        if(NOT facts)
            execute_process(COMMAND ${CMAKE_COMMAND} -DTOOLCHAIN=${file}
                    -P ${PROJECT_SOURCE_DIR}/cmake/scripts/toolchain-facts.cmake
                ERROR_VARIABLE facts RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "target ${name}: cannot read ${file}:\n${facts}")
            endif()
            set_property(GLOBAL PROPERTY absval_toolchain_facts_${toolchain} "${facts}")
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
    set(${prefix}_LIBRARY_ARCHITECTURE "${CMAKE_LIBRARY_ARCHITECTURE}" PARENT_SCOPE)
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


# Sets <out> to the text of cmake/target-presets.json: for each target a
# configure and a build preset of its name, and a package preset for each
# of its packages, <target>-<kind>.
function(absval_target_presets out)
    set(configure)
    set(build)
    set(package)
    absval_targets(targets)
    foreach(name IN LISTS targets)
        foreach(field DESCRIPTION TOOLCHAIN LINKING PACKAGES)
            get_property(${field} GLOBAL PROPERTY absval_target_${name}_${field})
        endforeach()
        string(REPLACE "\"" "\\\"" description "${DESCRIPTION}")
        set(entry "    {\n      \"name\": \"${name}\",\n      \"displayName\": \"${description}\",\n      \"inherits\": \"base\"")
        if(TOOLCHAIN)
            string(APPEND entry ",\n      \"toolchainFile\": \"\${sourceDir}/cmake/toolchains/${TOOLCHAIN}\"")
        endif()
        if(LINKING STREQUAL "static-pie")
            string(APPEND entry ",\n      \"cacheVariables\": { \"ABSVAL_STATIC\": \"ON\" }")
        elseif(LINKING STREQUAL "static")
            string(APPEND entry ",\n      \"cacheVariables\": { \"ABSVAL_STATIC\": \"ON\", \"ABSVAL_STATIC_PIE\": \"OFF\" }")
        endif()
        list(APPEND configure "${entry}\n    }")
        list(APPEND build "    { \"name\": \"${name}\", \"configurePreset\": \"${name}\" }")
        foreach(kind IN LISTS PACKAGES)
            get_property(kind_description GLOBAL PROPERTY absval_kind_${kind}_DESCRIPTION)
            get_property(generator GLOBAL PROPERTY absval_kind_${kind}_GENERATOR)
            list(APPEND package "    { \"name\": \"${name}-${kind}\", \"displayName\": \"${kind_description} of ${name}\", \"configurePreset\": \"${name}\", \"generators\": [\"${generator}\"] }")
        endforeach()
    endforeach()
    # A list's ";" would be read as a separator: joined by hand.
    foreach(list configure build package)
        string(REPLACE ";" ",\n" ${list} "${${list}}")
    endforeach()
    string(CONCAT text
        "{\n"
        "  \"version\": 6,\n"
        "  \"include\": [\"base-presets.json\"],\n"
        "  \"configurePresets\": [\n${configure}\n  ],\n"
        "  \"buildPresets\": [\n${build}\n  ],\n"
        "  \"packagePresets\": [\n${package}\n  ]\n"
        "}\n")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Fails where cmake/target-presets.json is not what the table makes of it.
function(absval_check_target_presets)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/CMakePresets.json)
        return() # a copy of the source without the presets builds all the same
    endif()
    set(file ${PROJECT_SOURCE_DIR}/cmake/target-presets.json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    absval_target_presets(expected)
    set(actual)
    if(EXISTS ${file})
        file(READ ${file} actual)
    endif()
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "cmake/target-presets.json is not what cmake/targets.cmake says; "
            "write it anew with:\n  cmake -P cmake/scripts/target-presets.cmake")
    endif()
endfunction()
