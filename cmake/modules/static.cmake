# SPDX-License-Identifier: MIT
# A static Linux program: it runs on any Linux of its processor, whatever
# C library it has or lacks.

# Links <target> statically, as <linking> says: static-pie
# (position-independent), or static, a plain static program, for a C
# library that has no static-pie start file.  Sets
# CMAKE_CXX_LINK_OPTIONS_PIE for the directory that calls it, and
# ABSVAL_C_LIBRARY_DIR to the multiarch C library's directory where it
# links that one (below).
function(absval_static_link target linking)
    absval_multiarch_c_library(${target} link_options)
    set(ABSVAL_C_LIBRARY_DIR "${ABSVAL_C_LIBRARY_DIR}" PARENT_SCOPE)
    if(linking STREQUAL "static")
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_link_options(${target} PRIVATE -static)
        return()
    endif()
    absval_static_pie_start_file(${CMAKE_CXX_COMPILER} "${link_options}" start_file)
    if(NOT start_file)
        message(FATAL_ERROR "ABSVAL_LINKING is static-pie, and ${ABSVAL_NO_STATIC_PIE}: configure "
            "with -DABSVAL_LINKING=static for a plain static program (a target of "
            "cmake/targets.cmake: LINKING static)")
    endif()
    include(CheckLinkerFlag)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${link_options})
    check_linker_flag(CXX -static-pie ABSVAL_HAS_STATIC_PIE)
    if(NOT ABSVAL_HAS_STATIC_PIE)
        message(FATAL_ERROR "ABSVAL_LINKING is static-pie, and ${CMAKE_CXX_COMPILER} cannot link "
            "-static-pie although it finds ${start_file}: CMakeFiles/CMakeConfigureLog.yaml "
            "has the linker's words; -DABSVAL_LINKING=static links a plain static program")
    endif()
    # A position-independent program is linked -static-pie, not -pie.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(CMAKE_CXX_LINK_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIE} -static-pie PARENT_SCOPE)
endfunction()

# Sets <out> to the start file of a static-pie program, rcrt1.o, that the
# compiler <cxx> links with <link_options>, or empty where its C library
# has none: glibc builds it only for the processors whose static-pie it
# supports.  ABSVAL_NO_STATIC_PIE says so, for the messages.
set(ABSVAL_NO_STATIC_PIE "the C library has no rcrt1.o, the start file of a static-pie program (glibc builds it only for the processors whose static-pie it supports)")
function(absval_static_pie_start_file cxx link_options out)
    execute_process(COMMAND ${cxx} ${link_options} -print-file-name=rcrt1.o
        OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT IS_ABSOLUTE "${file}")
        set(file "")
    endif()
    set(${out} "${file}" PARENT_SCOPE)
endfunction()

# The options that link a cross build with the multiarch C library of
# <architecture> (below), empty where it is not installed.
function(absval_multiarch_link_options architecture out)
    set(lib /usr/lib/${architecture})
    set(options)
    if(architecture AND EXISTS ${lib}/libc.a)
        set(options -B${lib}/ -L${lib})
    endif()
    set(${out} "${options}" PARENT_SCOPE)
endfunction()

# Links the static <target> of a cross build with the C library of
# Debian's multiarch package (libc6-dev:arm64 for arm64), not with the
# cross toolchain's own (libc6-dev-arm64-cross): the two are built from
# different versions of glibc, and only the multiarch one is the version
# of glibc-source, whose source the release ships beside the program.
# The multiarch headers go before the cross toolchain's, so that what the
# headers put into the program is of that version too.  Sets <out> to
# the link options that find it, and ABSVAL_C_LIBRARY_DIR to its
# directory (empty where the program links the compiler's own).
function(absval_multiarch_c_library target out)
    set(${out} "" PARENT_SCOPE)
    set(ABSVAL_C_LIBRARY_DIR "" PARENT_SCOPE)
    if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_LIBRARY_ARCHITECTURE)
        return()
    endif()
    absval_multiarch_link_options(${CMAKE_LIBRARY_ARCHITECTURE} link_options)
    if(NOT link_options)
        message(WARNING "No static C library in /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} (libc6-dev of this architecture, "
            "through multiarch): the program links the cross toolchain's, whose source "
            "the release cannot ship")
        return()
    endif()
    # -isystem, not include directories: CMake leaves out those that the
    # compiler searches anyway, and their order is the point here.  Each
    # pair is one SHELL: word, as CMake drops a repeated option, and the
    # second -isystem with it.
    target_compile_options(${target} PRIVATE
        "SHELL:-isystem /usr/include/${CMAKE_LIBRARY_ARCHITECTURE}" "SHELL:-isystem /usr/include")
    target_link_options(${target} PRIVATE ${link_options})
    set(${out} ${link_options} PARENT_SCOPE)
    set(ABSVAL_C_LIBRARY_DIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} PARENT_SCOPE)
endfunction()
