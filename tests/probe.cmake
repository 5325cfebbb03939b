# SPDX-License-Identifier: MIT
# Runs a target's program once under its launcher, before its tests, and
# writes the verdict to VERDICT: nothing where the program starts and ends
# with status 0, else why it cannot run here, which its tests then report.
# Where every test must run (REQUIRE_ALL), a program that cannot run fails.
#   cmake -DLAUNCHER="words" -DPROGRAM=file -DINPUT=file -DVERDICT=file
#         -DHINT=text -DTIMEOUT=seconds [-DREQUIRE_ALL=ON] -P probe.cmake
execute_process(COMMAND ${LAUNCHER} ${PROGRAM}
    INPUT_FILE ${INPUT}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status
    TIMEOUT ${TIMEOUT})
if(status STREQUAL "0" AND NOT output STREQUAL "")
    file(WRITE ${VERDICT} "")
    message(STATUS "${LAUNCHER} runs ${PROGRAM}")
    return()
endif()

string(STRIP "${errors}" errors)
string(REGEX REPLACE ".*\n" "" last_error "${errors}")
list(JOIN LAUNCHER " " launcher)
set(why "${launcher} cannot run ${PROGRAM} (status ${status}")
if(output STREQUAL "")
    string(APPEND why ", no output")
endif()
if(last_error)
    string(APPEND why ": ${last_error}")
endif()
string(APPEND why ")")
if(HINT)
    string(APPEND why "; ${HINT}")
endif()
file(WRITE ${VERDICT} "${why}")
if(REQUIRE_ALL)
    message(FATAL_ERROR "${why}")
endif()
message("skipped: ${why}")
