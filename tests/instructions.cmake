# SPDX-License-Identifier: MIT
# Counts the instructions of one dialogue with callgrind, for the program
# and for the same dialogue in plain C, and fails if the program costs more
# than MARGIN percent above the plain C version.
#   cmake -DVALGRIND=... -DPROGRAM=... -DBASELINE=... -DINPUT=... -DMARGIN=5 -P instructions.cmake
function(count_instructions program result)
    execute_process(
        COMMAND ${VALGRIND} --tool=callgrind --callgrind-out-file=/dev/null ${program}
        INPUT_FILE ${INPUT}
        OUTPUT_QUIET
        ERROR_VARIABLE log
        RESULT_VARIABLE status)
    string(REGEX MATCH "Collected : ([0-9]+)" found "${log}")
    if(NOT status EQUAL 0 OR NOT found)
        message(FATAL_ERROR "callgrind of ${program} failed (${status}):\n${log}")
    endif()
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

count_instructions(${PROGRAM} program)
count_instructions(${BASELINE} baseline)
math(EXPR limit "${baseline} + ${baseline} * ${MARGIN} / 100")
math(EXPR percent "${program} * 100 / ${baseline}")
message(STATUS "instructions: program ${program}, plain C ${baseline} (${percent}%), limit ${limit}")
if(program GREATER limit)
    message(FATAL_ERROR "the program costs more than ${MARGIN}% above plain C")
endif()
