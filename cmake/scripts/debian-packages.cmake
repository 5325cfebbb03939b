# SPDX-License-Identifier: MIT
# Prints, on one line, the Debian packages that the table of targets
# (cmake/targets.cmake) and, with -DRELEASE=ON, the kinds of package
# (packaging/kinds/<kind>/kind.cmake) name: those that build and test every
# target beyond the native build, and those that make and check each kind.
# tools/debian-packages.sh installs them.
#   cmake [-DRELEASE=ON] -P cmake/scripts/debian-packages.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(PROJECT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${PROJECT_SOURCE_DIR}/cmake/targets.cmake)
set(packages)
absval_targets(targets)
foreach(name IN LISTS targets)
    absval_target_entry(${name} t)
    list(APPEND packages ${t_DEBIAN_PACKAGES})
endforeach()
if(RELEASE)
    get_property(kinds GLOBAL PROPERTY absval_kinds)
    foreach(kind IN LISTS kinds)
        absval_entry_facts(kind ${kind} k)
        list(APPEND packages ${k_DEBIAN_PACKAGES})
    endforeach()
endif()
list(REMOVE_DUPLICATES packages)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${packages} COMMAND_ERROR_IS_FATAL ANY)
