# SPDX-License-Identifier: MIT
# Writes the third-party notices of a program from its link map: every
# object and archive member that the linker took from outside the build
# tree, the Debian package each came from, and the part of
# cmake/third-party.cmake that it belongs to; then, per part, its
# license, version, source and notices, read from the package's
# copyright file and /usr/share/common-licenses.  A file of no package, or
# of no part, fails.  Also writes a CMake file that sets ABSVAL_LICENSES
# (the parts' licenses) and ABSVAL_PART_<part>_{SOURCE,SOURCE_VERSION,PACKAGES},
# and the same parts as JSON for the bills of materials
# (release/bill-of-materials.py): each part's name, license and package,
# with its architecture, version, source, the source that a package built
# from another's names (Built-Using), and the Debian release that built it.
#   cmake -DMAP=absval.map -DPARTS=cmake/third-party.cmake -DBUILD=build/dir
#         -DDPKG_QUERY=dpkg-query -DTITLE="..." -DPROJECT_VERSION=1.0
#         -DOUTPUT=THIRD-PARTY-NOTICES -DFACTS=third-party-facts.cmake -DJSON=third-party.json
#         -DLICENSE_FILE=LICENSE -P third-party-notices.cmake

cmake_minimum_required(VERSION 3.25)
set(parts)
function(absval_part name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;LICENSE;FILES;SOURCE;TERMS"
        "PACKAGES;NOTICES;TEXTS")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_PACKAGES OR NOT arg_LICENSE
            OR NOT arg_NOTICES OR NOT arg_SOURCE)
        message(FATAL_ERROR "part ${name}: needs NAME, PACKAGES, LICENSE, NOTICES and SOURCE, "
            "and no more (${arg_UNPARSED_ARGUMENTS})")
    endif()
    foreach(field NAME LICENSE FILES SOURCE TERMS PACKAGES NOTICES TEXTS)
        set(part_${name}_${field} "${arg_${field}}" PARENT_SCOPE)
    endforeach()
    set(parts ${parts} ${name} PARENT_SCOPE)
endfunction()
include(${PARTS})

# Sets <out> to <text> broken into lines of at most 72 characters.
function(wrap out text)
    encode(text "${text}")
    string(REGEX REPLACE "[ \n]+" ";" words "${text}")
    set(result "")
    set(line "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER 72)
            string(APPEND result "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    decode(result "${result}${line}\n")
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# A text made safe to split into a CMake list at its line ends or empty
# lines, and back: its own ";", "[" and "]" (ASCII 59, 91, 93) become
# SOH and the code.
string(ASCII 1 soh)
function(encode out text)
    foreach(code 59 91 93)
        string(ASCII ${code} plain)
        string(REPLACE "${plain}" "${soh}${code}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(decode out text)
    foreach(code 59 91 93)
        string(ASCII ${code} plain)
        string(REPLACE "${soh}${code}" "${plain}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(query out)
    execute_process(COMMAND ${DPKG_QUERY} ${ARGN} OUTPUT_VARIABLE output
        ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-query ${ARGN}: ${error}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# What the linker took: the objects it loaded whole, and the members it
# took from archives, by the file they are in.
file(STRINGS ${MAP} lines ENCODING UTF-8)
set(files)
set(in_members OFF)
foreach(line IN LISTS lines)
    if(line MATCHES "^Archive member included")
        set(in_members ON)
    elseif(in_members AND line MATCHES "^([^ \t(][^(]*)\\(([^)]+)\\)")
        set(file ${CMAKE_MATCH_1})
        list(APPEND files ${file})
        string(MAKE_C_IDENTIFIER "${file}" id)
        list(APPEND members_${id} ${CMAKE_MATCH_2})
    elseif(in_members AND line MATCHES "^[A-Z]")
        set(in_members OFF)
    elseif(line MATCHES "^LOAD ([^ ]+\\.(o|obj))$")
        list(APPEND files ${CMAKE_MATCH_1})
    endif()
endforeach()
list(REMOVE_DUPLICATES files)
if(NOT files)
    message(FATAL_ERROR "${MAP} names no file that the linker took")
endif()

# Each file by its package and part; the build's own objects are absval's.
get_filename_component(build ${BUILD} REALPATH)
foreach(file IN LISTS files)
    string(MAKE_C_IDENTIFIER "${file}" id)
    if(NOT IS_ABSOLUTE ${file})
        continue()
    endif()
    file(REAL_PATH ${file} path)
    string(FIND "${path}/" "${build}/" at)
    if(at EQUAL 0)
        continue()
    endif()
    query(owner -S ${path})
    string(REGEX MATCH "^([^:, ]+)(:[a-z0-9]+)?: " _ "${owner}")
    set(package ${CMAKE_MATCH_1})
    set(instance ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
    if(NOT package)
        message(FATAL_ERROR "${path}, linked into the program, is of no package: ${owner}")
    endif()
    set(found)
    foreach(part IN LISTS parts)
        foreach(pattern IN LISTS part_${part}_PACKAGES)
            if(package MATCHES "${pattern}" AND (NOT part_${part}_FILES OR path MATCHES "${part_${part}_FILES}"))
                set(found ${part})
                break()
            endif()
        endforeach()
        if(found)
            break()
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "${path}, of the package ${instance}, is linked into the program, "
            "and no part of ${PARTS} says what it is and what its license asks")
    endif()
    list(LENGTH members_${id} count)
    get_filename_component(base ${path} NAME)
    if(count GREATER 0)
        list(APPEND linked_${found} "${base} (${count} members)")
    else()
        list(APPEND linked_${found} "${base}")
    endif()
    list(APPEND packages_${found} ${instance})
    list(APPEND used ${found})
    # The names of the source files the members were compiled from, as
    # far as a member's name tells: mingw-w64 names them
    # lib32_libmingwex_a-strtof.o for strtof.c.
    foreach(member IN LISTS members_${id})
        string(REGEX REPLACE "^lib(32|64)_lib[a-z0-9_]+_a-" "" stem "${member}")
        string(REGEX REPLACE "\\.o(bj)?$" "" stem "${stem}")
        list(APPEND stems_${found} ${stem})
    endforeach()
endforeach()
if(NOT used)
    message(FATAL_ERROR "${MAP}: the program holds nothing of others, and needs no notices")
endif()

set(rule "========================================================================")
string(CONFIGURE [[
absval @PROJECT_VERSION@, @TITLE@: third-party notices
@rule@

absval itself is under the MIT License, in the file @LICENSE_FILE@ beside this
one. The program also holds code of others, which the linker took from
the libraries of the Debian system that built it. Each part is below:
its license, its version, where its source is, and the notices that its
license asks to be given with the program.
]] notices @ONLY)
set(facts "")
set(licenses)
# The Debian release whose packages were linked, as a package URL's
# distro names it (debian-12).
file(STRINGS /etc/os-release os_release REGEX "^(ID|VERSION_ID)=")
set(distro_ID "")
set(distro_VERSION_ID "")
foreach(line IN LISTS os_release)
    if(line MATCHES "^([A-Z_]+)=\"?([^\"]*)\"?$")
        set(distro_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
endforeach()
set(distro "${distro_ID}-${distro_VERSION_ID}")
if(NOT distro MATCHES "^[a-z]+-[0-9]+$")
    message(FATAL_ERROR "/etc/os-release names no Debian release (ID and VERSION_ID): ${os_release}")
endif()
# Sets <prefix>_VERSION, _SOURCE, _SOURCE_VERSION, _PACKAGE,
# _ARCHITECTURE and _BUILT_USING to what dpkg says of the first package of
# the part <part>, whose packages must all be of one version.
function(part_package part prefix)
    list(GET packages_${part} 0 package)
    query(about -W "-f=\${Version}\t\${source:Package}\t\${source:Version}\t\${Package}\t\${Architecture}\t\${Built-Using}"
        ${package})
    string(REPLACE "\t" ";" about "${about}")
    set(index 0)
    foreach(field VERSION SOURCE SOURCE_VERSION PACKAGE ARCHITECTURE BUILT_USING)
        set(value "")
        list(LENGTH about fields)
        if(index LESS fields)
            list(GET about ${index} value)
        endif()
        set(${prefix}_${field} "${value}" PARENT_SCOPE)
        set(${field} "${value}")
        math(EXPR index "${index} + 1")
    endforeach()
    foreach(other IN LISTS packages_${part})
        query(other_version -W "-f=\${Version}" ${other})
        if(NOT other_version STREQUAL VERSION)
            message(FATAL_ERROR "part ${part} comes from ${packages_${part}}, of different versions")
        endif()
    endforeach()
endfunction()

# Sets <json_var>, a JSON array, to itself with the part <part> at
# <index>: its name, license and what part_package found (<prefix>_*),
# for the bills of materials.
function(part_json json_var index part prefix)
    set(json "${${json_var}}")
    string(JSON json SET "${json}" ${index} "{}")
    set(values_part "${part}")
    set(values_name "${part_${part}_NAME}")
    set(values_license "${part_${part}_LICENSE}")
    set(values_package "${${prefix}_PACKAGE}")
    set(values_architecture "${${prefix}_ARCHITECTURE}")
    set(values_version "${${prefix}_VERSION}")
    set(values_source "${${prefix}_SOURCE}")
    set(values_source_version "${${prefix}_SOURCE_VERSION}")
    set(values_built_using "${${prefix}_BUILT_USING}")
    set(values_distro "${distro}")
    foreach(field part name license package architecture version source source_version built_using distro)
        set(value "${values_${field}}")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(JSON json SET "${json}" ${index} ${field} "\"${value}\"")
    endforeach()
    set(${json_var} "${json}" PARENT_SCOPE)
endfunction()

# Sets <out> to the lines of the copyright file's text <text> from each
# line that matches a FROM to the next that matches its TO, for the pairs
# FROM TO... (NOTICES SECTIONS).
function(copyright_sections out copyright text)
    string(REPLACE "\n" ";" text_lines "${text}")
    set(excerpt "")
    while(ARGN)
        list(POP_FRONT ARGN from to)
        set(inside OFF)
        set(done OFF)
        foreach(line IN LISTS text_lines)
            if(NOT inside AND NOT done AND line MATCHES "${from}")
                set(inside ON)
            endif()
            if(inside)
                string(APPEND excerpt "${line}\n")
                if(line MATCHES "${to}")
                    set(inside OFF)
                    set(done ON)
                    string(APPEND excerpt "\n")
                endif()
            endif()
        endforeach()
        if(NOT done)
            message(FATAL_ERROR "${copyright} has no lines from \"${from}\" to \"${to}\"")
        endif()
    endwhile()
    set(${out} "${excerpt}" PARENT_SCOPE)
endfunction()

# Sets <out> to the paragraphs of the machine-readable copyright file's
# text <text> whose Files field names files matching <wanted> that the
# part <part> linked, and to the stand-alone License paragraphs they name
# (NOTICES PARAGRAPHS).  Paragraphs are separated by empty lines; a Files
# field may go on over lines that start with a blank.  One that names a
# directory (dir/*) is taken, as a member's name does not say the
# directory of its source; one that names files is taken where one of
# them was linked.
function(copyright_paragraphs out part text wanted)
    string(REGEX REPLACE "\n[ \t]*\n" ";" paragraphs "${text}")
    set(excerpt "")
    set(names)
    set(standalone)
    foreach(paragraph IN LISTS paragraphs)
        if(paragraph MATCHES "^Files:((\n?[ \t]+[^\n]+)+)")
            string(REGEX REPLACE "[ \t\n]+" ";" patterns "${CMAKE_MATCH_1}")
            list(FILTER patterns EXCLUDE REGEX "^$")
            set(take OFF)
            foreach(pattern IN LISTS patterns)
                if(NOT pattern MATCHES "${wanted}")
                    continue()
                endif()
                get_filename_component(file "${pattern}" NAME)
                get_filename_component(stem "${pattern}" NAME_WE)
                if(file STREQUAL "*" OR stem IN_LIST stems_${part})
                    set(take ON)
                endif()
            endforeach()
            if(take)
                string(APPEND excerpt "${paragraph}\n\n")
                if(paragraph MATCHES "\nLicense: ([^\n]+)")
                    string(REGEX REPLACE " +(and|or) +" ";" more "${CMAKE_MATCH_1}")
                    list(APPEND names ${more})
                endif()
            endif()
        elseif(paragraph MATCHES "^License: ([^\n]+)\n")
            string(STRIP "${CMAKE_MATCH_1}" license)
            string(MAKE_C_IDENTIFIER "${license}" id)
            set(license_${id} "${paragraph}")
            list(APPEND standalone ${license})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    foreach(license IN LISTS names)
        if(license IN_LIST standalone)
            string(MAKE_C_IDENTIFIER "${license}" id)
            string(APPEND excerpt "${license_${id}}\n\n")
        endif()
    endforeach()
    set(${out} "${excerpt}" PARENT_SCOPE)
endfunction()

# Sets <out> to the notices of the part <part>, from the copyright file
# of its Debian package <package>, as its NOTICES say: the whole file,
# SECTIONS of it or PARAGRAPHS.  Sets <copyright_out> to the file.
function(part_copyright_notices out copyright_out part package)
    string(REGEX REPLACE ":.*" "" name ${package})
    set(copyright /usr/share/doc/${name}/copyright)
    file(READ ${copyright} text)
    encode(text "${text}")
    set(how ${part_${part}_NOTICES})
    list(POP_FRONT how kind)
    if(kind STREQUAL "WHOLE")
        set(excerpt "${text}")
    elseif(kind STREQUAL "SECTIONS")
        copyright_sections(excerpt ${copyright} "${text}" ${how})
    elseif(kind STREQUAL "PARAGRAPHS")
        list(GET how 0 wanted)
        copyright_paragraphs(excerpt ${part} "${text}" "${wanted}")
    else()
        message(FATAL_ERROR "part ${part}: NOTICES ${kind} is not WHOLE, SECTIONS or PARAGRAPHS")
    endif()
    decode(excerpt "${excerpt}")
    string(STRIP "${excerpt}" excerpt)
    if(excerpt STREQUAL "")
        message(FATAL_ERROR "part ${part}: ${copyright} holds none of its notices")
    endif()
    set(${out} "${excerpt}" PARENT_SCOPE)
    set(${copyright_out} "${copyright}" PARENT_SCOPE)
endfunction()

# Sets <out> to the section of the notices of the part <part>, whose
# package part_package read into <prefix>_*: its name, license, version,
# what was linked, where its source is, its terms, its notices and the
# license texts whole.
function(part_section out part prefix)
    set(version "${${prefix}_VERSION}")
    string(REPLACE "<source>" "${${prefix}_SOURCE}" where "${part_${part}_SOURCE}")
    string(REPLACE "<version>" "${${prefix}_SOURCE_VERSION}" where "${where}")
    list(JOIN packages_${part} ", " from)
    list(JOIN linked_${part} ", " linked)
    wrap(linked "Linked in: ${linked}")
    wrap(where "Source: ${where}")
    # The version as its authors number it: the Debian version without
    # its epoch and its Debian revision.
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${version}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    wrap(about "Version: ${upstream} (Debian's ${version}), of the Debian package ${from}")
    string(CONCAT section "\n\n${rule}\n${part_${part}_NAME}\n${rule}\n\n"
        "License: ${part_${part}_LICENSE}\n${about}${linked}${where}")
    if(part_${part}_TERMS)
        string(CONFIGURE "${part_${part}_TERMS}" terms @ONLY)
        wrap(terms "${terms}")
        string(APPEND section "\n${terms}")
    endif()
    list(GET packages_${part} 0 package)
    part_copyright_notices(excerpt copyright ${part} ${package})
    # Debian's copyright file is not rewritten for each version: the
    # version it names may be another.
    wrap(quoted "Debian's own text, as it stands; the version inside this program is the one above, ${upstream}.")
    string(APPEND section "\n--- Its notices, from ${copyright} ---\n\n${quoted}\n${excerpt}\n")
    foreach(license IN LISTS part_${part}_TEXTS)
        file(READ /usr/share/common-licenses/${license} full)
        string(STRIP "${full}" full)
        string(APPEND section "\n--- The license ${license}, whole, from /usr/share/common-licenses/${license} ---\n\n${full}\n")
    endforeach()
    set(${out} "${section}" PARENT_SCOPE)
endfunction()

set(json "[]")
set(index 0)
foreach(part IN LISTS parts)
    if(NOT part IN_LIST used)
        continue()
    endif()
    list(REMOVE_DUPLICATES packages_${part})
    list(SORT linked_${part})
    list(REMOVE_DUPLICATES linked_${part})
    part_package(${part} p)
    list(APPEND licenses "${part_${part}_LICENSE}")
    string(APPEND facts "set(ABSVAL_PART_${part}_SOURCE \"${p_SOURCE}\")\n"
        "set(ABSVAL_PART_${part}_SOURCE_VERSION \"${p_SOURCE_VERSION}\")\n"
        "set(ABSVAL_PART_${part}_PACKAGES \"${packages_${part}}\")\n")
    part_json(json ${index} ${part} p)
    math(EXPR index "${index} + 1")
    part_section(section ${part} p)
    string(APPEND notices "${section}")
endforeach()

file(WRITE ${OUTPUT} "${notices}")
file(WRITE ${FACTS} "# Written by third-party-notices.cmake from the link map.\n"
    "set(ABSVAL_LICENSES \"${licenses}\")\n${facts}")
file(WRITE ${JSON} "${json}\n")
