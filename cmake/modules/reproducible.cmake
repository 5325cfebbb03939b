# SPDX-License-Identifier: MIT
# Reproducible builds: every time stamp that lands in a built file or a
# package is the build's epoch, which is, in this order:
#  - SOURCE_DATE_EPOCH, where that is set;
#  - the time of the last commit, where the source directory is the top of
#    its own git repository (not where a source tarball was unpacked
#    inside some other repository); a new commit configures the build anew;
#  - the commit time that git archive wrote into a source tarball;
#  - the release date, from CHANGELOG.md.

# Sets <epoch_out> to the build's epoch, and <checkout_out> to ON where the
# source directory is a git checkout of its own (which can make a tarball).
function(absval_source_date_epoch release_epoch epoch_out checkout_out)
    set(epoch ${release_epoch})
    set(checkout OFF)
    set(epoch_from "the release date in CHANGELOG.md")
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/commit-time commit_time REGEX "^[0-9]+$")
    if(commit_time)
        set(epoch ${commit_time})
        set(epoch_from "the source tarball's commit")
    endif()

    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status ERROR_QUIET)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
        if(status EQUAL 0)
            file(REAL_PATH "${top}" top)
        endif()
        if(status EQUAL 0 AND top STREQUAL source)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status ERROR_QUIET)
            if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
                set(epoch ${commit_time})
                set(epoch_from "the last commit")
            endif()
            set(checkout ON)
            # HEAD, where it points, and the log of both, which every commit,
            # checkout and reset writes.
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --symbolic-full-name HEAD
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            foreach(path HEAD logs/HEAD ${ref} logs/${ref} packed-refs)
                execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${path}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
                get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
                if(EXISTS "${file}" AND NOT IS_DIRECTORY "${file}")
                    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
                endif()
            endforeach()
        endif()
    endif()
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch $ENV{SOURCE_DATE_EPOCH})
        set(epoch_from "SOURCE_DATE_EPOCH")
    endif()
    message(STATUS "Time stamps of the build: ${epoch}, from ${epoch_from}")
    set(${epoch_out} ${epoch} PARENT_SCOPE)
    set(${checkout_out} ${checkout} PARENT_SCOPE)
endfunction()
