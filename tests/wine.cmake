# SPDX-License-Identifier: MIT
# Starts or stops the persistent wineserver that the Windows tests share,
# with a Wine prefix of its own in the build tree.
#   cmake -DWINE=... -DWINESERVER=... -DPREFIX=... -DACTION=start|stop -P wine.cmake
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
# No Mono or Gecko: the tests need neither, and their installers would ask.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")

if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY ${PREFIX})
    # The server and what wineboot starts outlive this script: give them a
    # log file, not this script's pipes, or the script waits for them.
    set(log ${PREFIX}/../wine.log)
    # A server left over from an interrupted run is replaced.
    execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${WINESERVER} -w OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${WINESERVER} -p RESULT_VARIABLE status
        OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "wineserver -p failed (${status})")
    endif()
    execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE status
        OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "wineboot --init failed (${status})")
    endif()
elseif(ACTION STREQUAL "stop")
    execute_process(COMMAND ${WINESERVER} -k)
    execute_process(COMMAND ${WINESERVER} -w)
else()
    message(FATAL_ERROR "ACTION must be start or stop")
endif()
