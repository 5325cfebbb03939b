# SPDX-License-Identifier: MIT
# Writes the files INPUTS, one after the other, as OUTPUT; with REPLACE,
# a list of a text and its replacement, that text replaced throughout.
#   cmake "-DINPUTS=a;b" -DOUTPUT=c ["-DREPLACE=old;new"] -P concatenate.cmake
set(text "")
foreach(input IN LISTS INPUTS)
    file(READ ${input} part)
    string(APPEND text "${part}")
endforeach()
if(REPLACE)
    list(GET REPLACE 0 old)
    list(GET REPLACE 1 new)
    string(FIND "${text}" "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${OUTPUT}: no \"${old}\" in ${INPUTS} to replace")
    endif()
    string(REPLACE "${old}" "${new}" text "${text}")
endif()
file(WRITE ${OUTPUT} "${text}")
