# SPDX-License-Identifier: MIT
# Prints the locale of each language of po/po4a.cfg, one a line, as
# po/LANG.po declares it (cmake/modules/languages.cmake): the Debian
# package's check has man show the page of each in its locale, and
# tools/debian-packages.sh makes those that the machine lacks.
#   cmake -P cmake/scripts/locales.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${source}/cmake/modules/languages.cmake)
absval_language_codes(${source} langs)
set(locales)
foreach(lang IN LISTS langs)
    absval_language(${lang} SOURCE ${source} LOCALE locale)
    list(APPEND locales ${locale})
endforeach()
list(JOIN locales "\n" locales)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${locales}" COMMAND_ERROR_IS_FATAL ANY)
