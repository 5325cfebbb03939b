# SPDX-License-Identifier: MIT
# Writes the web page's script: the first of INPUTS, then the program
# PROGRAM as the text absvalProgram (two hexadecimal digits a byte), then
# the rest of INPUTS.
#   cmake -DPROGRAM=absval.wasm "-DINPUTS=a.js;b.js" -DOUTPUT=absval.js -P page-script.cmake
list(POP_FRONT INPUTS first)
file(READ ${first} text)
file(READ ${PROGRAM} program HEX)
string(APPEND text "\n// The page's program, absval.wasm made with asyncify.\n"
    "const absvalProgram = \"${program}\";\n")
foreach(input IN LISTS INPUTS)
    file(READ ${input} part)
    string(APPEND text "${part}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
