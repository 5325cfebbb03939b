# SPDX-License-Identifier: MIT
# Writes the files INPUTS, one after the other, as OUTPUT.
#   cmake "-DINPUTS=a;b" -DOUTPUT=c -P concatenate.cmake
set(text "")
foreach(input IN LISTS INPUTS)
    file(READ ${input} part)
    string(APPEND text "${part}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
