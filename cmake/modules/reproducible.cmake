# SPDX-License-Identifier: MIT
# Reproducible builds: every time stamp that lands in a built file or a
# package is the build's epoch, which is, in this order:
#  - SOURCE_DATE_EPOCH, where it is set for the tree's first configure, as
#    a rebuilder sets it; the tree keeps it.  Set only later (cpack sets
#    it for the packages it makes, and a build that cpack starts may
#    configure the tree anew) it is not the tree's;
#  - the time of the last commit, where the source directory is the top of
#    its own git repository (not where a source tarball was unpacked
#    inside some other repository); a new commit configures the build anew,
#    and cpack takes its time (absval_commit_time, which the packages'
#    settings call again);
#  - the commit time that git archive wrote into a source tarball;
#  - the release date, from CHANGELOG.md.

# Sets <time_out> to the time of the last commit of <source>, where it is
# the top of a git repository of its own, and to the empty string where
# not; <git> is the git program.
function(absval_commit_time source git time_out)
    set(time "")
    execute_process(COMMAND ${git} rev-parse --show-toplevel
        WORKING_DIRECTORY ${source}
        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
    file(REAL_PATH "${source}" source)
    if(status EQUAL 0)
        file(REAL_PATH "${top}" top)
    endif()
    if(status EQUAL 0 AND top STREQUAL source)
        execute_process(COMMAND ${git} log -1 --format=%ct
            WORKING_DIRECTORY ${source}
            OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status ERROR_QUIET)
        if(NOT status EQUAL 0 OR NOT time MATCHES "^[0-9]+$")
            set(time "")
        endif()
    endif()
    set(${time_out} "${time}" PARENT_SCOPE)
endfunction()

# Sets <epoch_out> to the build's epoch, <checkout_out> to ON where the
# source directory is a git checkout of its own (which can make a tarball),
# and <from_commit_out> to ON where the epoch is its last commit's.
function(absval_source_date_epoch release_epoch epoch_out checkout_out from_commit_out)
    set(epoch ${release_epoch})
    set(checkout OFF)
    set(epoch_from "the release date in CHANGELOG.md")
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/commit-time commit_time ENCODING UTF-8 REGEX "^[0-9]+$")
    if(commit_time)
        set(epoch ${commit_time})
        set(epoch_from "the source tarball's commit")
    endif()

    find_package(Git QUIET)
    if(GIT_FOUND)
        absval_commit_time(${PROJECT_SOURCE_DIR} ${GIT_EXECUTABLE} commit_time)
        if(commit_time)
            set(epoch ${commit_time})
            set(epoch_from "the last commit")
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
    if(NOT DEFINED CACHE{ABSVAL_GIVEN_SOURCE_DATE_EPOCH})
        set(ABSVAL_GIVEN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}" CACHE INTERNAL
            "SOURCE_DATE_EPOCH as the tree's first configure found it, which the tree keeps")
    endif()
    if(NOT ABSVAL_GIVEN_SOURCE_DATE_EPOCH STREQUAL "")
        set(epoch ${ABSVAL_GIVEN_SOURCE_DATE_EPOCH})
        set(epoch_from "SOURCE_DATE_EPOCH")
    endif()
    message(STATUS "Time stamps of the build: ${epoch}, from ${epoch_from}")
    set(${epoch_out} ${epoch} PARENT_SCOPE)
    set(${checkout_out} ${checkout} PARENT_SCOPE)
    # Whether cpack takes the time of the commit it finds.
    if(epoch_from STREQUAL "the last commit")
        set(${from_commit_out} ON PARENT_SCOPE)
    else()
        set(${from_commit_out} OFF PARENT_SCOPE)
    endif()
endfunction()
