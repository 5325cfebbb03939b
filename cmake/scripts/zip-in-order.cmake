# SPDX-License-Identifier: MIT
# Run by cpack after it has made the zip (CPACK_POST_BUILD_SCRIPTS), before
# it copies the zip out and writes its checksum.  CPack adds the members in
# the order the file system lists them, which differs from one file system
# to the next, and records their access and change times.  Make the zip
# again from the same files with Info-ZIP: in sorted order, every member
# time at SOURCE_DATE_EPOCH (in UTC, as cpack's TZ is), no extra fields.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
find_program(ZIP zip REQUIRED)
find_program(TOUCH touch REQUIRED)
file(GLOB members LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
    ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT members)
execute_process(
    COMMAND ${TOUCH} -d @$ENV{SOURCE_DATE_EPOCH} -- ${members}
    COMMAND_ERROR_IS_FATAL ANY
    WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY})
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${zip})
    execute_process(
        COMMAND ${ZIP} -q -X -9 ${zip} -- ${members}
        COMMAND_ERROR_IS_FATAL ANY
        WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY})
endforeach()
