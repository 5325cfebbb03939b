# SPDX-License-Identifier: MIT
# Runs `reuse lint` on a copy of the source tree without its build trees,
# its git directory and what npm installed (web/node_modules): every file
# must say its copyright and license.
#   cmake -DREUSE=reuse -DSOURCE=dir -DCOPY=dir -P reuse.cmake
file(REMOVE_RECURSE ${COPY})
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/* ${SOURCE}/.*)
list(REMOVE_ITEM entries build .git)
if(NOT entries)
    message(FATAL_ERROR "${SOURCE} holds nothing to check")
endif()
file(MAKE_DIRECTORY ${COPY})
foreach(entry IN LISTS entries)
    file(COPY ${SOURCE}/${entry} DESTINATION ${COPY} PATTERN node_modules EXCLUDE)
endforeach()
execute_process(COMMAND ${REUSE} --root ${COPY} lint RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "reuse lint: ${status}")
endif()
