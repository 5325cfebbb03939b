# SPDX-License-Identifier: MIT
# Writes the manual as a text for Windows users: the page with the
# Windows examples in place of its own, which are a Unix shell's, and
# without its SEE ALSO, whose pages Windows has not; rendered by groff as
# plain text without the header and footer lines of a Unix manual, as a
# text for Windows (windows-text.cmake).  The sections are found by their place among the
# page's, which a translation keeps: ENGLISH is the English page.
#   cmake -DPAGE=absval.1 -DENGLISH=absval.1 -DEXAMPLES=examples-windows -DGROFF=groff
#         -DDEVICE=ascii|utf8 -DOUTPUT=absval.txt -P windows-manual.cmake
cmake_minimum_required(VERSION 3.25)

# Sets <out> to the text of <file> as a list of its sections: what comes
# before the first .Sh, then each section from its .Sh.  Its own ";",
# "[" and "]" are kept as placeholders.
string(ASCII 1 semicolon)
string(ASCII 2 open)
string(ASCII 3 close)
function(sections file out)
    file(READ ${file} text)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "[" "${open}" text "${text}")
    string(REPLACE "]" "${close}" text "${text}")
    string(REGEX REPLACE "\n\\.Sh " "\n;.Sh " text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

sections(${ENGLISH} english)
set(at 0)
set(examples_at -1)
set(see_also_at -1)
foreach(section IN LISTS english)
    if(section MATCHES "^\\.Sh EXAMPLES\n")
        set(examples_at ${at})
    elseif(section MATCHES "^\\.Sh SEE ALSO\n")
        set(see_also_at ${at})
    endif()
    math(EXPR at "${at} + 1")
endforeach()
if(examples_at EQUAL -1 OR see_also_at EQUAL -1)
    message(FATAL_ERROR "${ENGLISH} has no EXAMPLES or no SEE ALSO section")
endif()

sections(${PAGE} page)
list(LENGTH english count)
list(LENGTH page page_count)
if(NOT count EQUAL page_count)
    message(FATAL_ERROR "${PAGE} has ${page_count} sections, ${ENGLISH} ${count}")
endif()
sections(${EXAMPLES} windows)
list(GET windows 1 windows_examples)
list(REMOVE_AT page ${see_also_at})
list(REMOVE_AT page ${examples_at})
list(INSERT page ${examples_at} "${windows_examples}")
list(JOIN page "" text)
string(REPLACE "${semicolon}" ";" text "${text}")
string(REPLACE "${open}" "[" text "${text}")
string(REPLACE "${close}" "]" text "${text}")
get_filename_component(name ${OUTPUT} NAME)
set(source ${OUTPUT}.mdoc)
# A text for Windows is not hyphenated: mdoc sets its hyphenation at .Os.
# Its NAME line reads "absval - ...", as whatis and the installed pages
# show it, where mdoc's .Nd sets an em dash ("--" in ASCII).
string(REGEX REPLACE "\n(\\.Os[^\n]*)\n" "\n\\1\n.nr doc-hyphen-flags 0\n.nh\n.de Nd\n.nop \\\\- \\\\\\\\$*\n..\n"
    hyphenated "${text}")
if(hyphenated STREQUAL text)
    message(FATAL_ERROR "${PAGE} has no .Os line, after which hyphenation is turned off")
endif()
file(WRITE ${source} "${hyphenated}")

execute_process(COMMAND ${GROFF} -K utf-8 -mandoc -T${DEVICE} -P-cbou ${source}
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GROFF} could not render ${source} (${status})")
endif()
# The first line is the page's header (ABSVAL(1), the manual's title), the
# last its footer (the version and date): a Unix manual's, not a text's.
# (string(REGEX REPLACE) would take a "^" again after each match.)
string(STRIP "${text}" text)
string(FIND "${text}" "\n" first_end)
string(FIND "${text}" "\n" last_start REVERSE)
math(EXPR first_end "${first_end} + 1")
math(EXPR length "${last_start} - ${first_end}")
string(SUBSTRING "${text}" ${first_end} ${length} text)
string(STRIP "${text}" text)
string(APPEND text "\n")
include(${CMAKE_CURRENT_LIST_DIR}/windows-text.cmake)
absval_write_windows_text(${OUTPUT} "${text}")
