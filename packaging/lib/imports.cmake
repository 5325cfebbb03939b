# SPDX-License-Identifier: MIT
# Checks the shared libraries (ELF) or DLLs (PE) that an executable imports
# against a pattern that each must match (one that matches the empty
# string allows none at all), and that no imported symbol matches
# FORBIDDEN_SYMBOLS, if given.
#   cmake -DOBJDUMP=... -DFILE=... -DALLOWED=regex [-DFORBIDDEN_SYMBOLS=regex] -P imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${FILE}
    OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed")
endif()
string(REGEX MATCHALL "(NEEDED +|DLL Name: )[^\n]+" lines "${dump}")
if(NOT lines)
    # A static program imports nothing, where that is what is allowed;
    # objdump must have read its program headers all the same.
    if(NOT dump MATCHES "\nProgram Header:\n")
        message(FATAL_ERROR "${OBJDUMP} -p ${FILE} shows no program header: no imports can be read")
    endif()
    if("" MATCHES "${ALLOWED}")
        message(STATUS "${FILE} imports nothing")
        return()
    endif()
    message(FATAL_ERROR "no imports found in ${FILE}")
endif()
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^(NEEDED +|DLL Name: )" "" library "${line}")
    message(STATUS "imports ${library}")
    if(NOT library MATCHES "${ALLOWED}")
        message(FATAL_ERROR "${FILE} needs ${library}, which is not one of: ${ALLOWED}")
    endif()
endforeach()
if(FORBIDDEN_SYMBOLS)
    string(REGEX MATCHALL "\n\t[0-9a-f]+[ \t]+[0-9]+ +[A-Za-z_0-9]+" symbols "${dump}")
    if(NOT symbols)
        message(FATAL_ERROR "no imported symbol found in ${FILE} to check against ${FORBIDDEN_SYMBOLS}")
    endif()
    foreach(symbol IN LISTS symbols)
        string(REGEX REPLACE ".* " "" name "${symbol}")
        if(name MATCHES "${FORBIDDEN_SYMBOLS}")
            message(FATAL_ERROR "${FILE} imports ${name}")
        endif()
    endforeach()
endif()
