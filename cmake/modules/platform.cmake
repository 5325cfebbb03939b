# SPDX-License-Identifier: MIT
# What each system calls the processor of a build: the one place of these
# names, which the program's manifest, the packages' names and fields and
# their checks read (the latter from the build's facts).

# The Windows processors: the manifest's processorArchitecture, the name of
# the downloads, the installer's platform (wixl's -a) and the platform of
# its summary's Template, the PE format and
# machine that `file` reports, the folder of C:\ that the installer
# puts the program in on a 64-bit Windows and the registry key that its
# keys go under there, the name it goes by in the Start menu and in
# Add or remove programs, where both may be installed, and the names of
# the architecture in winget's manifests and in Scoop's.
set(absval_windows_i686 x86 win32 x86 Intel "PE32 executable (console) Intel 80386" "Program Files (x86)"
    "HKLM\\Software\\Wow6432Node" "absval (32-bit)" x86 32bit)
set(absval_windows_x86_64 amd64 win64 x64 x64 "PE32+ executable (console) x86-64" "Program Files"
    "HKLM\\Software" absval x64 64bit)

set(absval_windows_fields MANIFEST_ARCHITECTURE WINDOWS_NAME MSI_PLATFORM MSI_TEMPLATE PE_KIND WINDOWS_FOLDER
    WINDOWS_SOFTWARE_KEY WINDOWS_PRODUCT WINGET_ARCHITECTURE SCOOP_ARCHITECTURE)

# The Linux processors, by CMake's name (uname -m's, which the tarballs
# take): the RPM's architecture, and Arch Linux's.
set(absval_linux_x86_64 x86_64 x86_64)
set(absval_linux_aarch64 aarch64 aarch64)
set(absval_linux_armv7l armv7hl armv7h)
set(absval_linux_fields RPM_ARCHITECTURE ARCH_ARCHITECTURE)

# Sets <prefix>_<FIELD> for each field of the table of <system> (windows
# or linux) for a build of <processor>: <prefix>_MSI_PLATFORM, for one.
function(absval_platform system processor prefix)
    if(NOT DEFINED absval_${system}_${processor})
        message(FATAL_ERROR "No ${system} platform known for the processor ${processor} "
            "(cmake/modules/platform.cmake)")
    endif()
    set(facts ${absval_${system}_${processor}})
    foreach(fact IN LISTS absval_${system}_fields)
        list(POP_FRONT facts value)
        set(${prefix}_${fact} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sets <out> to Debian's name of the architecture of the multiarch
# triplet <triplet> (arm64 for aarch64-linux-gnu), or of this machine
# where <triplet> is empty; empty where dpkg-architecture is not found.
function(absval_debian_architecture triplet out)
    find_program(DPKG_ARCHITECTURE dpkg-architecture)
    set(arch "")
    if(DPKG_ARCHITECTURE)
        set(option)
        if(triplet)
            set(option -t${triplet})
        endif()
        # It warns where the host's compiler is not the triplet's.
        execute_process(COMMAND ${DPKG_ARCHITECTURE} ${option} -qDEB_HOST_ARCH
            OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(${out} "${arch}" PARENT_SCOPE)
endfunction()

# The Debian architecture of this build's Linux program, which its Debian
# package is named for and the hints of a cross build's tests name; empty
# for a Windows program, or where dpkg-architecture cannot tell.
set(ABSVAL_DEBIAN_ARCHITECTURE "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_LIBRARY_ARCHITECTURE))
    absval_debian_architecture("${CMAKE_LIBRARY_ARCHITECTURE}" ABSVAL_DEBIAN_ARCHITECTURE)
endif()
