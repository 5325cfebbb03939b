# SPDX-License-Identifier: MIT
# Writes a text file, or what a command writes of it, with CR LF line ends,
# as Windows programs expect.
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
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
