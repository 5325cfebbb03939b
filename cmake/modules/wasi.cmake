# SPDX-License-Identifier: MIT
# What a WASI build makes beside absval.wasm: absval.mjs, the runner that
# starts it under node (`node absval.mjs`), which is the WASI calls that
# both of the program's hosts share (src/wasi/preview1.js) and node's
# input and output (src/wasi/node.js) in one file.
set(absval_runner ${PROJECT_BINARY_DIR}/absval.mjs)
set(parts ${PROJECT_SOURCE_DIR}/src/wasi/preview1.js ${PROJECT_SOURCE_DIR}/src/wasi/node.js)
add_custom_command(OUTPUT ${absval_runner}
    COMMAND ${CMAKE_COMMAND} "-DINPUTS=${parts}" -DOUTPUT=${absval_runner}
        -P ${PROJECT_SOURCE_DIR}/cmake/scripts/concatenate.cmake
    DEPENDS ${parts} ${PROJECT_SOURCE_DIR}/cmake/scripts/concatenate.cmake
    COMMENT "Writing absval.mjs, the program's runner under node" VERBATIM)
add_custom_target(runner ALL DEPENDS ${absval_runner})
# The tests build the program only, and start it with its runner.
add_dependencies(absval runner)
