# SPDX-License-Identifier: MIT
# Hardening of the native program, as Debian builds its packages
# (dpkg-buildflags with hardening=+all): position-independent, stack
# protector and stack clash protection, control-flow protection (branch
# protection on arm64), fortified C library calls, format checks,
# read-only relocations bound at start-up.  What the user's or the
# distribution's own flags already say of one of these is left as they say
# it: this adds what they lack and never lowers what they set.

# Adds the link <option> to <target> where the compiler and linker take it
# (Apple's linker and the BSDs' lack some of GNU ld's).
function(absval_link_option target option)
    include(CheckLinkerFlag)
    string(REPLACE "LINKER:" "" name "${option}")
    string(MAKE_C_IDENTIFIER "ABSVAL_LINKS_${name}" has_option)
    check_linker_flag(CXX "${option}" ${has_option})
    if(${has_option})
        target_link_options(${target} PRIVATE "${option}")
    endif()
endfunction()

function(absval_harden target)
    if(NOT ABSVAL_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    include(CheckPIESupported)
    include(CheckCXXCompilerFlag)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    set(compile_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ")
    set(link_flags " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}} ")

    if(NOT compile_flags MATCHES " -f(no-)?(PIE|pie|PIC|pic) " AND NOT link_flags MATCHES " -(no-)?pie ")
        check_pie_supported(LANGUAGES CXX)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    # Each where the compiler has it, and unless the flags name it already;
    # control-flow protection is the processor's own.
    set(flags -fstack-protector-strong -fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        list(APPEND flags -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        list(APPEND flags -mbranch-protection=standard)
    endif()
    foreach(flag IN LISTS flags)
        string(REGEX REPLACE "^-[fm]([a-z]+-[a-z]+).*" "\\1" option ${flag})
        if(compile_flags MATCHES " -[fm](no-)?${option}[-=a-z]* ")
            continue()
        endif()
        string(MAKE_C_IDENTIFIER "ABSVAL_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            target_compile_options(${target} PRIVATE ${flag})
        endif()
    endforeach()
    # Fortification needs the optimizer; a Debug build goes without.
    if(NOT compile_flags MATCHES " -[DU] ?_FORTIFY_SOURCE[= ]")
        target_compile_options(${target} PRIVATE
            "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endif()
    # Probed with -Wformat: GCC ignores -Werror=format-security without it,
    # and says so, which fails the probe.
    set(CMAKE_REQUIRED_FLAGS -Wformat)
    check_cxx_compiler_flag(-Werror=format-security ABSVAL_HAS_FORMAT_CHECKS)
    unset(CMAKE_REQUIRED_FLAGS)
    if(ABSVAL_HAS_FORMAT_CHECKS)
        target_compile_options(${target} PRIVATE -Wformat -Werror=format-security)
    else()
        message(WARNING "${CMAKE_CXX_COMPILER} does not take -Wformat -Werror=format-security: "
            "the program is compiled without it")
    endif()
    if(NOT link_flags MATCHES "[ ,]-?z[, ]?(no)?relro[ ,]")
        absval_link_option(${target} LINKER:-z,relro)
    endif()
    if(NOT link_flags MATCHES "[ ,]-?z[, ]?(now|lazy)[ ,]")
        absval_link_option(${target} LINKER:-z,now)
    endif()
endfunction()
