# SPDX-License-Identifier: MIT
# Starts or stops the persistent wineserver that a Windows target's tests
# share, with the Wine prefix that their environment names.  A Wine that
# is installed but cannot start (a part of it missing) is no failure of
# the program: the start says why, with HINT, and is skipped; the
# launcher's probe then says the same to every test.  With REQUIRE_ALL it
# fails.
#   cmake -DEMULATOR=wine -DENVIRONMENT="WINEPREFIX=dir;..." -DACTION=start|stop
#         [-DHINT=text] [-DREQUIRE_ALL=ON] -P wineserver.cmake
foreach(setting IN LISTS ENVIRONMENT)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${setting}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()
if(NOT DEFINED ENV{WINEPREFIX})
    message(FATAL_ERROR "the environment names no WINEPREFIX")
endif()
set(prefix $ENV{WINEPREFIX})
get_filename_component(wine_dir ${EMULATOR} DIRECTORY)
find_program(WINESERVER wineserver HINTS ${wine_dir} REQUIRED)
# No Mono or Gecko: the tests need neither, and their installers would
# ask; no menu builder, which writes into the home directory.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml,winemenubuilder.exe=d")

if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY ${prefix})
    # The server and what wineboot starts outlive this script: give them a
    # log file, not this script's pipes, or the script waits for them.
    set(log ${prefix}/../wine.log)
    # A server left over from an interrupted run is replaced.
    execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${WINESERVER} -w OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${WINESERVER} -p RESULT_VARIABLE status
        OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "wineserver -p failed (${status})")
    endif()
    execute_process(COMMAND ${EMULATOR} wineboot --init RESULT_VARIABLE status
        OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(NOT status EQUAL 0)
        # A prefix that another installation of Wine made (32-bit only,
        # say) is made anew.
        execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
        execute_process(COMMAND ${WINESERVER} -w OUTPUT_QUIET ERROR_QUIET)
        file(REMOVE_RECURSE ${prefix})
        file(MAKE_DIRECTORY ${prefix})
        execute_process(COMMAND ${EMULATOR} wineboot --init RESULT_VARIABLE status
            OUTPUT_FILE ${log} ERROR_FILE ${log})
    endif()
    if(NOT status EQUAL 0)
        file(READ ${log} errors)
        string(STRIP "${errors}" errors)
        string(REGEX REPLACE ".*\n" "" last_error "${errors}")
        set(why "${EMULATOR} wineboot --init failed (status ${status}: ${last_error})")
        if(HINT)
            string(APPEND why "; ${HINT}")
        endif()
        if(REQUIRE_ALL)
            message(FATAL_ERROR "${why}\n${errors}")
        endif()
        message("skipped: ${why}")
    endif()
elseif(ACTION STREQUAL "stop")
    execute_process(COMMAND ${WINESERVER} -k)
    execute_process(COMMAND ${WINESERVER} -w)
else()
    message(FATAL_ERROR "ACTION must be start or stop")
endif()
