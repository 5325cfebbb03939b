# SPDX-License-Identifier: MIT
# Reads back what Windows and its Explorer see of the built exe: the PE
# header's subsystem and DLL characteristics, the application manifest and
# the version resource with its eight standard strings.
#   cmake -DOBJDUMP=... -DWINDRES=... -DFILE=... -DVERSION=1.2.3.4 -DARCHITECTURE=x86|amd64
#         "-DPE_KIND=PE32 executable ..." -P exe.cmake
# ARCHITECTURE is the manifest's processorArchitecture, PE_KIND what `file`
# says of the exe (cmake/modules/platform.cmake names both).
function(expect text what)
    foreach(line IN LISTS ARGN)
        string(FIND "${text}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "no ${line} in the ${what}:\n${text}")
        endif()
    endforeach()
endfunction()

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE header RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed")
endif()
# The format is the first word of what `file` says of the exe.
string(REGEX MATCH "^[^ ]+" format "${PE_KIND}")
if(format STREQUAL "PE32")
    set(magic "010b\t(PE32)")
elseif(format STREQUAL "PE32+")
    set(magic "020b\t(PE32+)")
    # A 64-bit program may be placed anywhere in its address space.
    expect("${header}" "PE header" "\t\t\t\t\tHIGH_ENTROPY_VA\n")
else()
    message(FATAL_ERROR "no PE format ${format}, of \"${PE_KIND}\"")
endif()
expect("${header}" "PE header"
    "Magic\t\t\t${magic}"
    "Subsystem\t\t00000003\t(Windows CUI)"
    "\t\t\t\t\tDYNAMIC_BASE\n"
    "\t\t\t\t\tNX_COMPAT\n"
    "\t\t\t\t\tTERMINAL_SERVICE_AWARE\n")

execute_process(COMMAND ${WINDRES} -i ${FILE} -O rc OUTPUT_VARIABLE rc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot read the resources of ${FILE}")
endif()
expect("${rc}" "application manifest"
    "\n1 24 /* RT_MANIFEST */\n"
    "processorArchitecture=\"\"${ARCHITECTURE}\"\""
    "<requestedExecutionLevel level=\"\"asInvoker\"\" uiAccess=\"\"false\"\"/>"
    "<supportedOS Id=\"\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"\"/>" # Vista
    "<supportedOS Id=\"\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"\"/>" # 7
    "<supportedOS Id=\"\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"\"/>" # 8
    "<supportedOS Id=\"\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"\"/>" # 8.1
    "<supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"/>") # 10 and 11
string(REPLACE "." ", " numbers "${VERSION}")
expect("${rc}" "version resource"
    "FILEVERSION ${numbers}\n"
    "PRODUCTVERSION ${numbers}\n"
    "VALUE \"CompanyName\", \"absval developers\"\n"
    "VALUE \"FileDescription\", \"console dialogue showing the absolute value of a real number\"\n"
    "VALUE \"FileVersion\", \"${VERSION}\"\n"
    "VALUE \"InternalName\", \"absval\"\n"
    "VALUE \"LegalCopyright\", \"Copyright (c) 2026 absval developers. MIT License.\"\n"
    "VALUE \"OriginalFilename\", \"absval.exe\"\n"
    "VALUE \"ProductName\", \"absval\"\n"
    "VALUE \"ProductVersion\", \"${VERSION}\"\n")
message(STATUS "${FILE}: ${magic} console, manifest, version ${VERSION}")
