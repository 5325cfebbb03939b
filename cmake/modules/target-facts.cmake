# SPDX-License-Identifier: MIT
# Reads the table of targets (cmake/targets.cmake) and the kinds of package
# (packaging/kinds/<kind>/kind.cmake), and writes the presets that they stand
# for (cmake/target-presets.json).

set(absval_target_fields DESCRIPTION TOOLCHAIN LINKING TOOLS DEBIAN_PACKAGES LAUNCHER_ENV FIXTURE HINT
    TIME_SCALE TEST_ARGS LEAVE_OUT IMPORTS FORBIDDEN_SYMBOLS PACKAGES ROLES)
set(absval_channel_fields DESCRIPTION KINDS PUBLISH_WORDS CHECK_WORDS NEEDS DIR)
set(absval_kind_fields DESCRIPTION GENERATOR ARCHIVE SYSTEM LINKING TOOLS NEEDS DEBIAN_PACKAGES UPGRADE UPGRADE_NEEDS PROGRAM DIR)

# Stores the entry <name> of the <table> (target, kind or channel): its
# name in the list absval_<table>s, and each field of absval_<table>_fields
# from the caller's arg_<FIELD>.
function(absval_store_entry table name)
    set_property(GLOBAL APPEND PROPERTY absval_${table}s ${name})
    foreach(field IN LISTS absval_${table}_fields)
        set_property(GLOBAL PROPERTY absval_${table}_${name}_${field} "${arg_${field}}")
    endforeach()
endfunction()

# Sets <prefix>_<FIELD> for each field of the entry <name> of the <table>,
# as absval_store_entry stored it.
function(absval_entry_facts table name prefix)
    foreach(field IN LISTS absval_${table}_fields)
        get_property(value GLOBAL PROPERTY absval_${table}_${name}_${field})
        set(${prefix}_${field} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sets each field of <prefix>_ that is empty to its default: LINKING
# dynamic, TIME_SCALE 1.
macro(absval_target_defaults prefix)
    if(NOT ${prefix}_TIME_SCALE)
        set(${prefix}_TIME_SCALE 1)
    endif()
    if(NOT ${prefix}_LINKING)
        set(${prefix}_LINKING dynamic)
    endif()
endmacro()

# Records one target of the table; cmake/targets.cmake says what each
# field means.
function(absval_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg ""
        "DESCRIPTION;TOOLCHAIN;LINKING;FIXTURE;HINT;TIME_SCALE;FORBIDDEN_SYMBOLS"
        "TOOLS;DEBIAN_PACKAGES;LAUNCHER_ENV;TEST_ARGS;LEAVE_OUT;IMPORTS;PACKAGES;ROLES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "target ${name}: unknown words ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT name MATCHES "^[a-z][a-z0-9]*(-[a-z0-9_]+)*$")
        message(FATAL_ERROR "target ${name}: a name is lower case words joined with -")
    endif()
    if(NOT arg_DESCRIPTION)
        message(FATAL_ERROR "target ${name}: no DESCRIPTION")
    endif()
    absval_target_defaults(arg)
    foreach(role IN LISTS arg_ROLES)
        if(NOT role MATCHES "^(distribution_flags|authenticode)$")
            message(FATAL_ERROR "target ${name}: a ROLE is distribution_flags or authenticode, not ${role}")
        endif()
    endforeach()
    if("authenticode" IN_LIST arg_ROLES AND NOT "msi" IN_LIST arg_PACKAGES)
        message(FATAL_ERROR "target ${name}: the authenticode role signs an installer, and it ships none")
    endif()
    if("distribution_flags" IN_LIST arg_ROLES AND NOT arg_TOOLCHAIN)
        message(FATAL_ERROR "target ${name}: the distribution_flags role runs a suite under an emulator, "
            "and the target has no toolchain that names one")
    endif()
    if(NOT arg_LINKING MATCHES "^(dynamic|static|static-pie)$")
        message(FATAL_ERROR "target ${name}: LINKING is dynamic, static or static-pie, not ${arg_LINKING}")
    endif()
    # A static program that ships carries the C library, whose source
    # ships beside it from Debian's glibc-source: a cross build's must be
    # Debian's multiarch C library of its processor, of that version.
    if(arg_TOOLCHAIN AND arg_PACKAGES AND NOT arg_LINKING STREQUAL "dynamic"
            AND NOT arg_DEBIAN_PACKAGES MATCHES "(^|;)libc6-dev:[a-z0-9]+(;|$)")
        message(FATAL_ERROR "target ${name}: a static program that ships links Debian's multiarch "
            "C library, libc6-dev:ARCHITECTURE, whose source glibc-source ships, and DEBIAN_PACKAGES "
            "names none; where Debian has none for the processor, the target is for the tests only, "
            "with no PACKAGES")
    endif()
    get_property(kinds GLOBAL PROPERTY absval_kinds)
    foreach(kind IN LISTS arg_PACKAGES)
        if(NOT kind IN_LIST kinds)
            message(FATAL_ERROR "target ${name}: no package kind ${kind}; the kinds are ${kinds}")
        endif()
        get_property(linkings GLOBAL PROPERTY absval_kind_${kind}_LINKING)
        if(NOT arg_LINKING IN_LIST linkings)
            message(FATAL_ERROR "target ${name}: a ${kind} is of a program linked ${linkings}, not ${arg_LINKING}")
        endif()
    endforeach()
    absval_store_entry(target ${name})
endfunction()

# Records the kind of package of the folder that declares it,
# packaging/kinds/<name>/kind.cmake:
#   DESCRIPTION  what it is
#   GENERATOR    the CPack generator that makes it
#   ARCHIVE      the archive that cmake/scripts/archive-in-order.cmake
#                makes again of the files cpack staged, in sorted order
#                with fixed times and owners: zip, tar.gz or deb; none
#                where the generator's own tool makes it so
#   SYSTEM       the system of the programs it holds: Linux, Windows or WASI
#   LINKING      how those programs may be linked: dynamic, static-pie, static
#   TOOLS        the programs that make it, beyond the target's compilers
#   NEEDS        what its check, check.sh in its folder, needs beyond the
#                target's own programs
#   DEBIAN_PACKAGES  the Debian packages of those programs, which
#                tools/debian-packages.sh installs for the release checks
#   UPGRADE      where the next version's check upgrades it from this one,
#                with upgrade.sh in its folder: unemulated (only a program
#                that runs here as it is) or always
#   UPGRADE_NEEDS  what upgrade.sh needs beyond NEEDS
#   PROGRAM      where its check, which installs the package into a folder
#                (installed=DIR), puts the program, in that folder or,
#                absolute, in the root that the check's launcher enters;
#                <windows_folder> is the Program Files folder of the
#                target's platform.  The dialogue tests run it there, as
#                tests of their own, and the package is then removed
#                (remove.sh in its folder, or the folder deleted).
# Its folder also holds package.cmake, which configure includes in the
# build of a target that ships it (its CPack settings and install rules),
# cpack.cmake where cpack needs more when it makes it, side-by-side.sh
# where the packages of several targets may be installed on one system
# together (a release check tries them so), and its templates.
function(absval_package_kind name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;GENERATOR;ARCHIVE;SYSTEM;UPGRADE;PROGRAM"
        "LINKING;TOOLS;NEEDS;DEBIAN_PACKAGES;UPGRADE_NEEDS")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_DESCRIPTION OR NOT arg_GENERATOR OR NOT arg_SYSTEM OR NOT arg_LINKING)
        message(FATAL_ERROR "package kind ${name}: a DESCRIPTION, GENERATOR, SYSTEM and LINKING, "
            "and no other words (${arg_UNPARSED_ARGUMENTS})")
    endif()
    get_filename_component(folder ${CMAKE_CURRENT_LIST_DIR} NAME)
    if(NOT folder STREQUAL name)
        message(FATAL_ERROR "package kind ${name} is declared in packaging/kinds/${folder}, not packaging/kinds/${name}")
    endif()
    if(arg_ARCHIVE AND NOT arg_ARCHIVE MATCHES "^(zip|tar\\.gz|deb)$")
        message(FATAL_ERROR "package kind ${name}: ARCHIVE is zip, tar.gz or deb")
    endif()
    if(arg_UPGRADE AND NOT arg_UPGRADE MATCHES "^(unemulated|always)$")
        message(FATAL_ERROR "package kind ${name}: UPGRADE is unemulated or always")
    endif()
    absval_declared_files("package kind" ${name} package.cmake check.sh)
    set(arg_DIR ${CMAKE_CURRENT_LIST_DIR})
    absval_store_entry(kind ${name})
endfunction()

# Includes the declaration <file> of each folder of <dir>, in the order of
# their names, and fails where there is none (a <what>).  A new folder
# configures the tree anew, at its next build.
function(absval_include_declarations dir file what)
    set(depends CONFIGURE_DEPENDS)
    if(CMAKE_SCRIPT_MODE_FILE)
        set(depends)
    endif()
    file(GLOB declarations ${depends} ${dir}/*/${file})
    if(NOT declarations)
        message(FATAL_ERROR "no ${what} in ${dir}")
    endif()
    list(SORT declarations)
    foreach(declaration IN LISTS declarations)
        include(${declaration})
    endforeach()
endfunction()

# Fails unless the folder of the declaration at hand holds each FILE of
# the <what> <name>.
function(absval_declared_files what name)
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/${file})
            message(FATAL_ERROR "${what} ${name}: no ${file} in ${CMAKE_CURRENT_LIST_DIR}")
        endif()
    endforeach()
endfunction()

# Reads every kind of package: each folder of <dir> with a kind.cmake.
function(absval_read_package_kinds dir)
    absval_include_declarations(${dir} kind.cmake "kind of package")
endfunction()

# Records the channel of the folder that declares it,
# packaging/channels/<name>/channel.cmake: a way that users take the
# release's packages, which the publication makes and tries.
#   DESCRIPTION    what it is
#   KINDS          the kinds of package it is made of: its scripts are
#                  given the builds that make any of them, build=DIR...
#   PUBLISH_WORDS  what its publish.sh takes of the publication's words
#                  beside folder=DIR (the release's folder being made),
#                  facts=DIR (the release's own build) and the builds:
#                  url (where it is published), key (the signing key)
#   CHECK_WORDS    what its check.sh takes beside published=DIR (the
#                  folder as users meet it), next=DIR (the next version's
#                  builds), tests=TEST_BINARY and the builds: url, key,
#                  base (a clean Debian root)
#   NEEDS          what its check needs
# Its folder holds publish.sh, which makes its part of the release's
# folder, and check.sh, which tries it as its users do.
function(absval_channel name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "KINDS;PUBLISH_WORDS;CHECK_WORDS;NEEDS")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_DESCRIPTION OR NOT arg_KINDS)
        message(FATAL_ERROR "channel ${name}: a DESCRIPTION and KINDS, and no other words (${arg_UNPARSED_ARGUMENTS})")
    endif()
    get_filename_component(folder ${CMAKE_CURRENT_LIST_DIR} NAME)
    if(NOT folder STREQUAL name)
        message(FATAL_ERROR "channel ${name} is declared in packaging/channels/${folder}, not packaging/channels/${name}")
    endif()
    get_property(kinds GLOBAL PROPERTY absval_kinds)
    foreach(kind IN LISTS arg_KINDS)
        if(NOT kind IN_LIST kinds)
            message(FATAL_ERROR "channel ${name}: no package kind ${kind}; the kinds are ${kinds}")
        endif()
    endforeach()
    foreach(word IN LISTS arg_PUBLISH_WORDS)
        if(NOT word MATCHES "^(url|key)$")
            message(FATAL_ERROR "channel ${name}: a PUBLISH_WORD is url or key, not ${word}")
        endif()
    endforeach()
    foreach(word IN LISTS arg_CHECK_WORDS)
        if(NOT word MATCHES "^(url|key|base)$")
            message(FATAL_ERROR "channel ${name}: a CHECK_WORD is url, key or base, not ${word}")
        endif()
    endforeach()
    absval_declared_files(channel ${name} publish.sh check.sh)
    set(arg_DIR ${CMAKE_CURRENT_LIST_DIR})
    absval_store_entry(channel ${name})
endfunction()

# Reads every channel: each folder of <dir> with a channel.cmake.
function(absval_read_channels dir)
    absval_include_declarations(${dir} channel.cmake channel)
endfunction()

# Sets <out> to the names of the targets, in the table's order.
function(absval_targets out)
    get_property(names GLOBAL PROPERTY absval_targets)
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# Sets <out> to the targets whose ROLES hold <role>, in the table's order.
function(absval_targets_of_role role out)
    get_property(names GLOBAL PROPERTY absval_targets)
    set(found)
    foreach(name IN LISTS names)
        get_property(roles GLOBAL PROPERTY absval_target_${name}_ROLES)
        if(role IN_LIST roles)
            list(APPEND found ${name})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Sets <out> to whether the next version's check upgrades a package of
# the kind <name> from this version's, of a program that runs under
# <emulator> (empty: as it is): its UPGRADE says always, or unemulated and
# the program runs here as it is.
function(absval_kind_upgraded name emulator out)
    get_property(upgrade GLOBAL PROPERTY absval_kind_${name}_UPGRADE)
    if(upgrade STREQUAL "always" OR (upgrade STREQUAL "unemulated" AND emulator STREQUAL ""))
        set(${out} ON PARENT_SCOPE)
    else()
        set(${out} OFF PARENT_SCOPE)
    endif()
endfunction()

# The dialogue tests: the tables of the test binary that run against a
# package's installed program, less the target's LEAVE_OUT.
set(absval_dialogue_tests "Dialogue*:Terminal.*:Hostile*")
# The one test that shows that an installed program runs, where its bytes
# are those that the dialogue tests ran already, or where a check installs
# it again and again.
set(absval_runs_tests Dialogue.MessagesAreExactToTheByte)

# Sets <prefix>_<FIELD> for each field of the target <name>, <prefix>_LEFT_OUT
# to the GoogleTest patterns of its LEAVE_OUT joined with ":", and
# <prefix>_DIALOGUE_TESTS to the filter of its dialogue tests.  An empty
# <name> is a build that is no target of the table: every field is its
# default, and it ships no package.
function(absval_target_entry name prefix)
    get_property(targets GLOBAL PROPERTY absval_targets)
    if(NOT name STREQUAL "" AND NOT name IN_LIST targets)
        message(FATAL_ERROR "cmake/targets.cmake has no target ${name}; the targets are ${targets}")
    endif()
    absval_entry_facts(target "${name}" entry)
    absval_target_defaults(entry)
    foreach(field IN LISTS absval_target_fields)
        set(${prefix}_${field} "${entry_${field}}" PARENT_SCOPE)
    endforeach()
    get_property(leave_out GLOBAL PROPERTY absval_target_${name}_LEAVE_OUT)
    set(left_out)
    while(leave_out)
        list(POP_FRONT leave_out pattern why)
        list(APPEND left_out ${pattern})
    endwhile()
    list(JOIN left_out ":" left_out)
    set(${prefix}_LEFT_OUT "${left_out}" PARENT_SCOPE)
    set(filter ${absval_dialogue_tests})
    if(left_out)
        string(APPEND filter "-${left_out}")
    endif()
    set(${prefix}_DIALOGUE_TESTS "${filter}" PARENT_SCOPE)
endfunction()

# Sets what absval_target_entry sets, and what the target's toolchain file
# says of its programs: <prefix>_SYSTEM, _PROCESSOR,
# _LIBRARY_ARCHITECTURE, _CXX, _OBJDUMP, _READELF, _WINDRES, _EMULATOR
# (the words that run its program on this machine, empty where it runs as
# it is) and _WINE64 (a Windows target's 64-bit Wine loader, which makes
# the prefix its installer is tried in).  A target without a toolchain
# file is built with this build's compiler.
function(absval_target_facts name prefix)
    absval_target_entry(${name} entry)
    foreach(field IN LISTS absval_target_fields ITEMS LEFT_OUT DIALOGUE_TESTS)
        set(${prefix}_${field} "${entry_${field}}" PARENT_SCOPE)
    endforeach()
    set(ABSVAL_WINE64 "")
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
        # GNU's binutils beside a GNU compiler; a WebAssembly module has
        # none to read it.
        set(objdump "")
        set(readelf "")
        if(CMAKE_CXX_COMPILER MATCHES "g\\+\\+$")
            string(REGEX REPLACE "g\\+\\+$" "" tools ${CMAKE_CXX_COMPILER})
            set(objdump ${tools}objdump)
            set(readelf ${tools}readelf)
        endif()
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
    set(${prefix}_WINE64 "${ABSVAL_WINE64}" PARENT_SCOPE)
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
# of its packages, <target>-<kind>.  A configure preset sets ABSVAL_TARGET,
# from which its build takes the rest of its entry.
function(absval_target_presets out)
    set(json [[{ "version": 6, "include": ["base-presets.json"],
        "configurePresets": [], "buildPresets": [], "packagePresets": [] }]])
    absval_targets(targets)
    foreach(name IN LISTS targets)
        foreach(field DESCRIPTION TOOLCHAIN PACKAGES)
            get_property(${field} GLOBAL PROPERTY absval_target_${name}_${field})
        endforeach()
        set(entry "{}")
        string(JSON entry SET "${entry}" name "\"${name}\"")
        absval_json_string(description "${DESCRIPTION}")
        string(JSON entry SET "${entry}" displayName "${description}")
        string(JSON entry SET "${entry}" inherits [["base"]])
        if(TOOLCHAIN)
            absval_json_string(file "\${sourceDir}/cmake/toolchains/${TOOLCHAIN}")
            string(JSON entry SET "${entry}" toolchainFile "${file}")
        endif()
        string(JSON entry SET "${entry}" cacheVariables "{ \"ABSVAL_TARGET\": \"${name}\" }")
        absval_json_append(json configurePresets "${entry}")
        absval_json_append(json buildPresets "{ \"name\": \"${name}\", \"configurePreset\": \"${name}\" }")
        foreach(kind IN LISTS PACKAGES)
            get_property(kind_description GLOBAL PROPERTY absval_kind_${kind}_DESCRIPTION)
            get_property(generator GLOBAL PROPERTY absval_kind_${kind}_GENERATOR)
            absval_json_string(description "${kind_description} of ${name}")
            set(entry "{ \"name\": \"${name}-${kind}\", \"displayName\": ${description}, \"configurePreset\": \"${name}\" }")
            string(JSON entry SET "${entry}" generators "[\"${generator}\"]")
            string(JSON entry SET "${entry}" variables "{ \"CPACK_ABSVAL_KIND\": \"${kind}\" }")
            absval_json_append(json packagePresets "${entry}")
        endforeach()
    endforeach()
    # CMake's writer ends a line with a blank after a key; a string holds no
    # line end, so each such blank is the writer's.
    string(REPLACE " \n" "\n" json "${json}")
    set(${out} "${json}\n" PARENT_SCOPE)
endfunction()

# Sets <out> to <text> as a JSON string, quoted, with its backslashes,
# quotes and control characters escaped; string(JSON SET) then reads it.
function(absval_json_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Appends the JSON <value> to the array <member> of the JSON object in <var>.
function(absval_json_append var member value)
    string(JSON length LENGTH "${${var}}" ${member})
    string(JSON json SET "${${var}}" ${member} ${length} "${value}")
    set(${var} "${json}" PARENT_SCOPE)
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
