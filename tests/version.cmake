# Reads the version resource back from the built exe and checks it against
# the project version.
#   cmake -DWINDRES=... -DFILE=... -DVERSION=1.2.3.4 -P version.cmake
execute_process(COMMAND ${WINDRES} -i ${FILE} -O rc
    OUTPUT_VARIABLE rc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot read the resources of ${FILE}")
endif()
string(REPLACE "." ", " numbers "${VERSION}")
set(expected
    "FILEVERSION ${numbers}\n"
    "PRODUCTVERSION ${numbers}\n"
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"ProductName\", \"absval\""
    "VALUE \"InternalName\", \"absval.exe\""
    "VALUE \"OriginalFilename\", \"absval.exe\""
    "VALUE \"FileDescription\", \"")
foreach(line IN LISTS expected)
    string(FIND "${rc}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no ${line} in the version resource:\n${rc}")
    endif()
endforeach()
message(STATUS "version resource ${VERSION}")
