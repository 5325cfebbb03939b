# SPDX-License-Identifier: MIT
# The emulator of a cross build's test binary: runs the binary and its
# arguments under EMULATOR, where the binary starts there.  Where it does
# not (the target's C++ run-time library is missing, say), a listing of
# the tests names one test, and that test says why it is skipped, or fails
# with REQUIRE_ALL, instead of failing the build at test discovery.
#   cmake -DEMULATOR=qemu-aarch64 -DHINT=... -DREQUIRE_ALL=OFF -P cross-emulator.cmake BINARY ARG...
cmake_minimum_required(VERSION 3.25)
# The words after the script's own name.
set(command)
set(after_script -1)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
    if(after_script EQUAL -1 AND "${CMAKE_ARGV${i}}" STREQUAL "-P")
        math(EXPR after_script "${i} + 2")
    elseif(NOT after_script EQUAL -1 AND i GREATER_EQUAL after_script)
        list(APPEND command "${CMAKE_ARGV${i}}")
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "cross-emulator.cmake: no test binary given")
endif()
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
list(GET command 0 binary)

# The binary is tried only where its tests are listed, and for the test
# that stands for them: the tests that a listing found just run.
set(status 0)
if(command MATCHES ";--gtest_(list_tests|filter=CannotStart\\.UnderTheEmulator)(;|$)")
    execute_process(COMMAND ${emulator} ${binary} --gtest_list_tests
        OUTPUT_QUIET ERROR_VARIABLE error RESULT_VARIABLE status)
endif()
if(status EQUAL 0)
    execute_process(COMMAND ${emulator} ${command} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${binary} under ${EMULATOR}: ${status}")
    endif()
    return()
endif()

string(STRIP "${error}" error)
if(command MATCHES ";--gtest_list_tests")
    # One test stands for all that cannot start.
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "CannotStart.\n  UnderTheEmulator")
    return()
endif()
set(reason "the test binary cannot start under ${EMULATOR} (status ${status}: ${error}); ${HINT}")
if(REQUIRE_ALL)
    message(FATAL_ERROR "${reason}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "[  SKIPPED ] ${reason}")
