# SPDX-License-Identifier: MIT
# Hardening of the native program, as Debian builds its packages
# (dpkg-buildflags with hardening=+all): position-independent, stack
# protector and stack clash protection, control-flow protection, fortified
# C library calls, format checks, read-only relocations bound at start-up.
option(ABSVAL_HARDENING "Build the native program with Debian's hardening flags" ON)

function(absval_harden target)
    if(NOT ABSVAL_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    include(CheckPIESupported)
    include(CheckCXXCompilerFlag)
    check_pie_supported(LANGUAGES CXX)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # Not every target has each of these (-fcf-protection is x86 only).
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "ABSVAL_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            target_compile_options(${target} PRIVATE ${flag})
        endif()
    endforeach()
    # Fortification needs the optimizer; a Debug build goes without.
    target_compile_options(${target} PRIVATE -Wformat -Werror=format-security
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    target_link_options(${target} PRIVATE LINKER:-z,relro,-z,now)
endfunction()
