# SPDX-License-Identifier: MIT
# What a program carries of others: a program linked statically with the
# C library or with mingw-w64's runtime holds their code, and each
# download of it must carry what their licenses ask.

# Links <target> with a link map, from which the build writes
# THIRD-PARTY-NOTICES (cmake/third-party.cmake says what of each part
# goes in), third-party-facts.cmake, which sets the parts' licenses and
# versions for the packages, and the parts as third-party.json for the
# bills of materials.  Sets absval_notices to the notices file
# (a Windows build's: THIRD-PARTY-NOTICES.txt, with CR LF line ends, made
# by the same command, as no other target may depend on what it makes).
# With C_LIBRARY_SOURCE, it also makes <source>-<version>.tar.gz and its
# .sha256: the complete source of the C library that the program links
# statically, from Debian's glibc-source (the library's tarball, patched,
# and the debian directory) with a README, which must be of the version
# linked; and sets absval_c_library_source_stamp to the file that names
# it once it is made.
function(absval_third_party_notices target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "C_LIBRARY_SOURCE" "" "")
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
        # wasm-ld writes no map; the files it loads, which it lists with
        # --trace, are written as one (cmake/scripts/link-trace.cmake).
        set(ABSVAL_HAS_LINK_MAP ON)
        target_link_options(${target} PRIVATE LINKER:--trace)
        set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER
            "${CMAKE_COMMAND};-DMAP=${map};-P;${PROJECT_SOURCE_DIR}/cmake/scripts/link-trace.cmake;--")
    else()
        include(CheckLinkerFlag)
        check_linker_flag(CXX LINKER:-Map=probe.map ABSVAL_HAS_LINK_MAP)
        target_link_options(${target} PRIVATE LINKER:-Map=${map})
    endif()
    find_program(DPKG_QUERY dpkg-query)
    if(NOT ABSVAL_HAS_LINK_MAP OR NOT DPKG_QUERY)
        message(FATAL_ERROR "The notices of what ${target} links in are read from the linker's "
            "map (-Map) and the Debian packages of its files (dpkg-query); this machine lacks "
            "the one or the other.  A program that is not shipped can do without them: "
            "-DABSVAL_NOTICES=OFF")
    endif()
    set(notices ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES)
    set(facts ${CMAKE_CURRENT_BINARY_DIR}/third-party-facts.cmake)
    set(json ${CMAKE_CURRENT_BINARY_DIR}/third-party.json)
    set(script ${PROJECT_SOURCE_DIR}/cmake/scripts/third-party-notices.cmake)
    set(table ${PROJECT_SOURCE_DIR}/cmake/third-party.cmake)
    # The license beside the notices: a Windows download's texts end in .txt.
    if(WIN32)
        set(title "for Windows on ${CMAKE_SYSTEM_PROCESSOR}")
        set(license_file LICENSE.txt)
    elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
        set(title "WebAssembly program (WASI preview 1)")
        set(license_file LICENSE)
    else()
        set(title "static program for Linux on ${CMAKE_SYSTEM_PROCESSOR}")
        set(license_file LICENSE)
    endif()
    set(outputs ${notices} ${facts} ${json})
    set(depends ${target} ${script} ${table})
    set(commands COMMAND ${CMAKE_COMMAND} -DMAP=${map} -DPARTS=${table} -DBUILD=${PROJECT_BINARY_DIR}
        -DDPKG_QUERY=${DPKG_QUERY} -DTITLE=${title} -DPROJECT_VERSION=${PROJECT_VERSION}
        -DOUTPUT=${notices} -DFACTS=${facts} -DJSON=${json} -DLICENSE_FILE=${license_file} -P ${script})
    if(arg_C_LIBRARY_SOURCE)
        find_program(TAR NAMES gtar tar REQUIRED)
        find_program(GZIP gzip REQUIRED)
        set(source_script ${PROJECT_SOURCE_DIR}/cmake/scripts/c-library-source.cmake)
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/c-library-source.stamp)
        list(APPEND outputs ${stamp})
        set(absval_c_library_source_stamp ${stamp} PARENT_SCOPE)
        list(APPEND depends ${source_script})
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -DFACTS=${facts} -DDPKG_QUERY=${DPKG_QUERY}
            -DTAR=${TAR} -DGZIP=${GZIP} -DEPOCH=${ABSVAL_SOURCE_DATE_EPOCH} -DPROJECT_VERSION=${PROJECT_VERSION}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR} -DSTAMP=${stamp} -P ${source_script})
    endif()
    set(shipped ${notices})
    if(WIN32)
        set(shipped ${notices}.txt)
        list(APPEND outputs ${shipped})
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -DINPUT=${notices} -DOUTPUT=${shipped}
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/crlf.cmake)
    endif()
    add_custom_command(OUTPUT ${outputs} ${commands}
        DEPENDS ${depends}
        COMMENT "Writing the third-party notices of what ${target} links in" VERBATIM)
    add_custom_target(notices ALL DEPENDS ${outputs})
    set(absval_notices ${shipped} PARENT_SCOPE)
endfunction()
