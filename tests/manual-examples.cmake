# SPDX-License-Identifier: MIT
# Holds the examples of a manual to the program: each literal block whose
# first line is a command at a prompt, a Unix shell's ("$ ") or a Command
# Prompt's ("...> "), is run through the program, and the lines after the
# command must be what it shows, blanks at the line ends aside.
#   - "$ absval" or "> absval.exe": a terminal, where the number on the
#     block's third line and Enter, then Enter at the pause, are typed and
#     echoed; the last line is the prompt again;
#   - "> echo N| absval.exe": N and a line end through a pipe;
#   - another "$ " command: run by sh, with the program's folder first on
#     PATH.
#   cmake -DMANUAL=absval.1 -DPROGRAM=absval -DSH=sh -P manual-examples.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${MANUAL} page)
string(REPLACE ";" "\\;" page "${page}")
# A page in man(7), as mandoc writes one from mdoc, holds each literal
# block as .nf, .sp, .RS, the lines, .RE and .fi: read as mdoc's .Bd and .Ed.
string(REGEX REPLACE "\n\\.nf\n(\\.sp\n)?\\.RS [^\n]*\n" "\n.Bd -literal\n" page "${page}")
string(REGEX REPLACE "\n\\.RE\n\\.fi\n" "\n.Ed\n" page "${page}")
string(REPLACE "\\-" "-" page "${page}")
string(REGEX MATCHALL "\n\\.Bd -literal[^\n]*\n[^.][^\n]*\n([^.][^\n]*\n|\\.[^E][^\n]*\n)*\\.Ed" blocks "${page}")
get_filename_component(folder ${PROGRAM} DIRECTORY)
set(checked 0)

# Sets <out> to <text> as lines, each without the blanks at its end.
function(lines_of text out)
    string(REGEX REPLACE "[ \t\r]+\n" "\n" text "${text}\n")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run input out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${input}" COMMAND ${PROGRAM}
        OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ended with ${status}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

foreach(block IN LISTS blocks)
    string(REGEX REPLACE "^\n\\.Bd -literal[^\n]*\n" "" block "${block}")
    string(REGEX REPLACE "\\.Ed$" "" block "${block}")
    string(REPLACE "\\e" "\\" block "${block}")
    string(REPLACE "\\&" "" block "${block}")
    lines_of("${block}" lines)
    list(LENGTH lines count)
    if(count LESS 2)
        continue()
    endif()
    list(GET lines 0 command)
    list(SUBLIST lines 1 -1 shown)
    if(command MATCHES "^\\$ absval$" OR command MATCHES "> absval\\.exe$")
        list(GET lines 2 typed)
        string(STRIP "${typed}" typed)
        run("${typed}\n\n" output)
        # A terminal echoes what is typed where it is read.
        string(FIND "${output}" "\n" request_end)
        math(EXPR request_end "${request_end} + 2")
        string(SUBSTRING "${output}" 0 ${request_end} request)
        string(SUBSTRING "${output}" ${request_end} -1 rest)
        set(output "${request}${typed}\n${rest}")
        list(POP_BACK shown)
    elseif(command MATCHES "> echo ([^|]*)\\| absval\\.exe$")
        run("${CMAKE_MATCH_1}\n" output)
        list(POP_BACK shown)
    elseif(command MATCHES "^\\$ (.*)$")
        execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${folder}:$ENV{PATH}" ${SH} -c "${CMAKE_MATCH_1}"
            OUTPUT_VARIABLE output RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${CMAKE_MATCH_1} ended with ${status}")
        endif()
    else()
        continue()
    endif()
    lines_of("${output}" expected)
    if(NOT "${shown}" STREQUAL "${expected}")
        string(REPLACE ";" "\n" shown "${shown}")
        string(REPLACE ";" "\n" expected "${expected}")
        message(FATAL_ERROR "${MANUAL}: the example\n  ${command}\nshows\n${shown}\nbut the program shows\n${expected}")
    endif()
    message(STATUS "${command}: as the program shows it")
    math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "${MANUAL} has no example to run")
endif()
