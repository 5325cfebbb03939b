# SPDX-License-Identifier: MIT
# Reproducible builds: every time stamp that lands in a built file or a
# package comes from ABSVAL_SOURCE_DATE_EPOCH, which is SOURCE_DATE_EPOCH
# where that is set, else the time of the last commit, else the release
# date.  Taken when the build is configured.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ABSVAL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    set(ABSVAL_SOURCE_DATE_EPOCH 1797552000) # 2026-12-18 00:00:00 UTC
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
            set(ABSVAL_SOURCE_DATE_EPOCH ${commit_time})
        endif()
    endif()
endif()
message(STATUS "Time stamps of the build: SOURCE_DATE_EPOCH=${ABSVAL_SOURCE_DATE_EPOCH}")

# Compiled code names no directory of the machine it was built on.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()
