# SPDX-License-Identifier: MIT
# Renders the manual page as its readers' tools do, man-db's man (groff)
# with its warnings on and mandoc, and fails on any warning of either
# (mandoc -T lint, at its level of warnings), where a section is missing,
# or where the header names another volume than the page's language
# does.  A translation's sections are the English ones as po/LANG.po in
# the source tree SOURCE translates them, its volume the one that its
# language declares (cmake/modules/languages.cmake).
#   cmake -DMAN=... -DMANDOC=... -DFILE=... [-DLANGUAGE=en|LANG -DSOURCE=...] -P manual.cmake
set(ENV{MANWIDTH} 80)
# man's seccomp sandbox stops its helpers when a library is preloaded
# (faketime, a sanitizer's run-time): the page is the project's own.
set(ENV{MAN_DISABLE_SECCOMP} 1)
execute_process(COMMAND ${MAN} --warnings -l ${FILE}
    OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings -l ${FILE} (${status}):\n${warnings}")
endif()
execute_process(COMMAND ${MANDOC} -T lint -W warning ${FILE}
    OUTPUT_VARIABLE lint ERROR_VARIABLE lint RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT lint STREQUAL "")
    message(FATAL_ERROR "mandoc -T lint -W warning ${FILE} (${status}):\n${lint}")
endif()
execute_process(COMMAND ${MANDOC} -T utf8 -O width=80 ${FILE}
    OUTPUT_VARIABLE mandoc_page ERROR_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc -T utf8 ${FILE} (${status}):\n${said}")
endif()
# mandoc sets a heading in bold by overstriking, as less shows it: each
# character, a backspace, and the character again.  A character is a
# UTF-8 sequence: a byte that starts one, and its continuation bytes (0x80
# to 0xBF).
string(ASCII 8 backspace)
string(ASCII 128 first)
string(ASCII 191 last)
string(REGEX REPLACE "[^${first}-${last}][${first}-${last}]*${backspace}" "" mandoc_page "${mandoc_page}")

# The sections, and the volume that the header names under each tool.
set(sections NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO" CAVEATS)
set(volume_man "BSD General Commands Manual")
set(volume_mandoc "General Commands Manual")
if(LANGUAGE AND NOT LANGUAGE STREQUAL "en")
    include(${CMAKE_CURRENT_LIST_DIR}/../cmake/modules/languages.cmake)
    set(english ${sections})
    set(sections)
    foreach(section IN LISTS english)
        absval_translation(${SOURCE} ${LANGUAGE} "${section}" section)
        list(APPEND sections "${section}")
    endforeach()
    absval_language(${LANGUAGE} SOURCE ${SOURCE} VOLUME volume_man)
    set(volume_mandoc "${volume_man}")
endif()
foreach(tool man mandoc)
    set(text "${page}")
    if(tool STREQUAL "mandoc")
        set(text "${mandoc_page}")
    endif()
    string(REGEX MATCH "^[^\n]*" header "${text}")
    if(NOT header MATCHES "^ABSVAL\\(1\\) +${volume_${tool}} +ABSVAL\\(1\\)$")
        message(FATAL_ERROR "under ${tool}, the manual page's header is \"${header}\", "
            "which names no volume \"${volume_${tool}}\"")
    endif()
    foreach(section IN LISTS sections)
        if(NOT text MATCHES "\n${section}\n")
            message(FATAL_ERROR "under ${tool}, the manual page has no ${section} section")
        endif()
    endforeach()
endforeach()
