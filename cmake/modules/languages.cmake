# SPDX-License-Identifier: MIT
# The languages that the manual page and the Windows README are translated
# into.  A language is its name in po/po4a.cfg and its files in po/: what
# the build and the checks need of it is declared beside its translation,
# in the header of po/LANG.po, where a translator writes the rest of it:
#   Language-Team: Dutch                   gettext's: its English name first
#   X-Absval-Locale: nl_NL.UTF-8           the locale whose man shows its page
#   X-Absval-Windows-Readme: LEESMIJ.txt   its Windows README's file name
# and in po/absval.1.LANG.add, with what its page says beyond the
# English: its volume's name in the page's header (.ds doc-volume-ds-1).
# po4a keeps both when it brings the translation up to date.  Included by
# the configure (documents.cmake) and by scripts (cmake -P).

# Sets <out> to the languages of po/po4a.cfg in the source tree <source>.
function(absval_language_codes source out)
    file(STRINGS ${source}/po/po4a.cfg langs ENCODING UTF-8 REGEX "^\\[po4a_langs\\] ")
    string(REGEX REPLACE "^\\[po4a_langs\\] +" "" langs "${langs}")
    separate_arguments(langs UNIX_COMMAND "${langs}")
    set(${out} ${langs} PARENT_SCOPE)
endfunction()

# Sets the named outputs to what the source tree <source> declares of the
# language <lang>: its English NAME, its LOCALE, the file name of its
# Windows README (README) and its manual's VOLUME.  Fails, saying where,
# where one is not declared.
#   absval_language(<lang> SOURCE <source> [NAME <out>] [LOCALE <out>] [README <out>] [VOLUME <out>])
function(absval_language lang)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;NAME;LOCALE;README;VOLUME" "")
    set(po ${arg_SOURCE}/po/${lang}.po)
    set(add ${arg_SOURCE}/po/absval.1.${lang}.add)
    if(NOT EXISTS ${po} OR NOT EXISTS ${add})
        message(FATAL_ERROR "po/po4a.cfg names the language ${lang}, which has no po/${lang}.po "
            "or no po/absval.1.${lang}.add")
    endif()
    # A header field is one line of the header's msgstr: "Field: value\n".
    foreach(field "Language-Team" "X-Absval-Locale" "X-Absval-Windows-Readme")
        file(STRINGS ${po} line ENCODING UTF-8 REGEX "^\"${field}: .*\\\\n\"$" LIMIT_COUNT 1)
        string(REGEX REPLACE "^\"${field}: (.*)\\\\n\"$" "\\1" value "${line}")
        string(STRIP "${value}" value)
        set("value_${field}" "${value}")
    endforeach()
    # gettext's Language-Team is the language's English name, then the
    # team's address or page.
    string(REGEX REPLACE " *[<(].*$" "" name "${value_Language-Team}")
    file(STRINGS ${add} volume ENCODING UTF-8 REGEX "^\\.ds doc-volume-ds-1 " LIMIT_COUNT 1)
    string(REGEX REPLACE "^\\.ds doc-volume-ds-1 " "" volume "${volume}")
    if(NOT name MATCHES "^[A-Z]")
        message(FATAL_ERROR "po/${lang}.po: its Language-Team names no language in English first, "
            "as \"Language-Team: Dutch\" does")
    endif()
    if(NOT value_X-Absval-Locale MATCHES "^[a-z]+_[A-Z]+\\.UTF-8(@[a-z]+)?$")
        message(FATAL_ERROR "po/${lang}.po names no locale in which man shows its page, "
            "as \"X-Absval-Locale: nl_NL.UTF-8\" does")
    endif()
    if(NOT value_X-Absval-Windows-Readme MATCHES "^[^/\\\\:]+\\.txt$")
        message(FATAL_ERROR "po/${lang}.po names no file name of its Windows README, "
            "as \"X-Absval-Windows-Readme: LEESMIJ.txt\" does")
    endif()
    if(NOT volume)
        message(FATAL_ERROR "po/absval.1.${lang}.add names no volume (.ds doc-volume-ds-1)")
    endif()
    foreach(out NAME LOCALE README VOLUME)
        if(out STREQUAL "NAME")
            set(value "${name}")
        elseif(out STREQUAL "LOCALE")
            set(value "${value_X-Absval-Locale}")
        elseif(out STREQUAL "README")
            set(value "${value_X-Absval-Windows-Readme}")
        else()
            set(value "${volume}")
        endif()
        if(arg_${out})
            set(${arg_${out}} "${value}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Sets <out> to the translation in po/<lang>.po of the source tree
# <source> of the English text <text>, a message of one line (a section's
# name); fails where it has none.
#   absval_translation(<source> <lang> <text> <out>)
function(absval_translation source lang text out)
    file(STRINGS ${source}/po/${lang}.po lines ENCODING UTF-8 REGEX "^msg(id|str) ")
    list(FIND lines "msgid \"${text}\"" at)
    if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET lines ${at} line)
    endif()
    if(at EQUAL -1 OR NOT line MATCHES "^msgstr \"(.+)\"$")
        message(FATAL_ERROR "po/${lang}.po has no translation of \"${text}\"")
    endif()
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
