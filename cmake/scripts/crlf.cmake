# SPDX-License-Identifier: MIT
# Writes a text file, or what a command writes of it, as a text for
# Windows (windows-text.cmake): CR LF line ends, and a byte order mark
# where it is not ASCII.
#   cmake -DINPUT=file -DOUTPUT=file [-DRENDER="command words"] -P crlf.cmake
if(RENDER)
    separate_arguments(render UNIX_COMMAND "${RENDER}")
    execute_process(COMMAND ${render} ${INPUT} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${RENDER} ${INPUT} failed (${status})")
    endif()
else()
    file(READ ${INPUT} text)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/windows-text.cmake)
absval_write_windows_text(${OUTPUT} "${text}")
