# SPDX-License-Identifier: MIT
# Renders the manual page with man's warnings on and fails on any warning,
# where a section is missing, or where its header names another volume;
# LANGUAGE nl is the Dutch page's sections and volume.
#   cmake -DMAN=... -DFILE=... [-DLANGUAGE=en|nl] -P manual.cmake
set(ENV{MANWIDTH} 80)
# man's seccomp sandbox stops its helpers when a library is preloaded
# (faketime, a sanitizer's run-time): the page is the project's own.
set(ENV{MAN_DISABLE_SECCOMP} 1)
execute_process(COMMAND ${MAN} --warnings -l ${FILE}
    OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings -l ${FILE} (${status}):\n${warnings}")
endif()
# The sections, and the volume that the header names.
set(sections NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES)
set(volume "BSD General Commands Manual")
if(LANGUAGE STREQUAL "nl")
    set(sections NAAM SAMENVATTING BESCHRIJVING AFSLUITSTATUS VOORBEELDEN)
    set(volume "Gebruikerscommando's")
endif()
string(REGEX MATCH "^[^\n]*" header "${page}")
if(NOT header MATCHES "^ABSVAL\\(1\\) +${volume} +ABSVAL\\(1\\)$")
    message(FATAL_ERROR "the manual page's header is \"${header}\", which names no volume \"${volume}\"")
endif()
foreach(section IN LISTS sections)
    if(NOT page MATCHES "\n${section}\n")
        message(FATAL_ERROR "the manual page has no ${section} section")
    endif()
endforeach()
