# SPDX-License-Identifier: MIT
# Writes cmake/target-presets.json, the presets of the targets, from the
# table of targets (cmake/targets.cmake); run it from the source tree after
# a change to the table:
#   cmake -P cmake/scripts/target-presets.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(PROJECT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${PROJECT_SOURCE_DIR}/cmake/targets.cmake)
absval_target_presets(text)
file(WRITE ${PROJECT_SOURCE_DIR}/cmake/target-presets.json "${text}")
message(STATUS "Wrote ${PROJECT_SOURCE_DIR}/cmake/target-presets.json")
