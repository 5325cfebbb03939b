# SPDX-License-Identifier: MIT
# Run by cpack after it has made the zip (CPACK_POST_BUILD_SCRIPTS), before
# it copies the zip out and writes its checksum.  CPack adds the members in
# the order the file system lists them, which differs from one file system
# to the next: make the zip again from the same files, in sorted order,
# with every member time at SOURCE_DATE_EPOCH.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
file(GLOB members LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
    ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT members)
string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC) # SOURCE_DATE_EPOCH
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(
        COMMAND ${CPACK_ABSVAL_CMAKE} -E tar cf ${zip} --format=zip --mtime=${mtime} -- ${members}
        WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot write ${zip} (${status})")
    endif()
endforeach()
