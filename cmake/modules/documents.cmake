# SPDX-License-Identifier: MIT
# The manual page in English and in its translations, and the documents of
# a Windows build as plain text with CR LF line ends; absval_document makes
# a document in the form a package holds it.  Sets absval_manual to the
# English manual page, absval_declared_languages to the languages of
# po/po4a.cfg, absval_languages to those that this build translates it
# into (the manual of <lang> is absval_manual_<lang>, made of the mdoc page
# absval_manual_mdoc_<lang>), and absval_documents to the Windows texts.

# The date the manual page shows: the release's.  mdoc writes the day
# without a leading zero: "December 8, 2026".
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%B %d, %Y" ABSVAL_MANUAL_DATE)
string(REPLACE " 0" " " ABSVAL_MANUAL_DATE "${ABSVAL_MANUAL_DATE}")
if(WIN32)
    absval_platform(windows ${CMAKE_SYSTEM_PROCESSOR} ABSVAL)
endif()
absval_negative_nan("${CMAKE_SYSTEM_NAME}" "${CMAKE_SYSTEM_PROCESSOR}" ABSVAL_NEGATIVE_NAN)
set(absval_manual ${CMAKE_CURRENT_BINARY_DIR}/absval.1)
configure_file(doc/absval.1.in ${absval_manual} @ONLY)

# Sets <out> to the UTF-8 bytes of the character of code point <code>.
function(absval_utf8 code out)
    if(code LESS 128)
        string(ASCII ${code} bytes)
    elseif(code LESS 2048)
        math(EXPR b1 "0xC0 | (${code} >> 6)")
        math(EXPR b2 "0x80 | (${code} & 0x3F)")
        string(ASCII ${b1} ${b2} bytes)
    elseif(code LESS 65536)
        math(EXPR b1 "0xE0 | (${code} >> 12)")
        math(EXPR b2 "0x80 | ((${code} >> 6) & 0x3F)")
        math(EXPR b3 "0x80 | (${code} & 0x3F)")
        string(ASCII ${b1} ${b2} ${b3} bytes)
    else()
        math(EXPR b1 "0xF0 | (${code} >> 18)")
        math(EXPR b2 "0x80 | ((${code} >> 12) & 0x3F)")
        math(EXPR b3 "0x80 | ((${code} >> 6) & 0x3F)")
        math(EXPR b4 "0x80 | (${code} & 0x3F)")
        string(ASCII ${b1} ${b2} ${b3} ${b4} bytes)
    endif()
    set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# Sets <out> to the roff text <text> with each of groff's escapes of a
# character by its code point, \[uXXXX], written as that character in
# UTF-8.
function(absval_utf8_characters text out)
    string(REGEX MATCHALL "\\\\\\[u[0-9A-F]+\\]" escapes "${text}")
    list(REMOVE_DUPLICATES escapes)
    foreach(escape IN LISTS escapes)
        string(REGEX REPLACE "^\\\\\\[u([0-9A-F]+)\\]$" "\\1" hex "${escape}")
        math(EXPR code "0x${hex}")
        absval_utf8(${code} character)
        string(REPLACE "${escape}" "${character}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The translations, made here with po4a from the English and po/LANG.po
# (po/po4a.cfg says which files and languages; languages.cmake what each
# language declares beside its translation).  po4a writes a
# translation only where every paragraph of it is translated and none is
# fuzzy: where one is not, after a change to the English, the configure
# fails and says how to bring it up to date.  Without po4a, the build has
# the English documents only.
include(${CMAKE_CURRENT_LIST_DIR}/languages.cmake)
set(po4a_config ${PROJECT_SOURCE_DIR}/po/po4a.cfg)
absval_language_codes(${PROJECT_SOURCE_DIR} absval_declared_languages)
set(langs ${absval_declared_languages})
set(absval_languages)
find_program(PO4A po4a)
find_program(MANDOC mandoc)
if(PO4A AND MANDOC)
    set(translated ${CMAKE_CURRENT_BINARY_DIR}/po4a)
    foreach(lang IN LISTS langs)
        file(REMOVE_RECURSE ${translated}/${lang})
        file(MAKE_DIRECTORY ${translated}/${lang})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS po/${lang}.po po/absval.1.${lang}.add)
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        po/po4a.cfg doc/absval.1.in doc/examples-windows.in doc/README-windows.txt.in)
    execute_process(COMMAND ${PO4A} --no-update --keep 100 --destdir ${translated} ${po4a_config}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
    foreach(lang IN LISTS langs)
        foreach(file absval.1.in examples-windows.in README-windows.txt.in)
            if(NOT status EQUAL 0 OR NOT EXISTS ${translated}/${lang}/${file})
                message(FATAL_ERROR "The translation po/${lang}.po of doc/${file} is not complete, "
                    "or has fuzzy entries (po4a ${status}):\n${said}\n"
                    "Bring it up to date with `po4a --no-translations po/po4a.cfg` in the "
                    "source tree, translate what it marks, and remove the fuzzy marks.")
            endif()
        endforeach()
        # What groff needs to set a translated page as it sets the English
        # one, said before its first section: the language, for which
        # groff has no hyphenation patterns (its English ones split the
        # words of another language in the wrong places); and the names of
        # the sections that mdoc sets apart, NAME above all, after which it
        # sets the page's header and footer.  A translation keeps the order
        # of the sections.
        file(STRINGS doc/absval.1.in english_sections ENCODING UTF-8 REGEX "^\\.Sh ")
        file(STRINGS ${translated}/${lang}/absval.1.in sections ENCODING UTF-8 REGEX "^\\.Sh ")
        set(groff ".hla ${lang}")
        foreach(name NAME SYNOPSIS DESCRIPTION "SEE ALSO")
            list(FIND english_sections ".Sh ${name}" at)
            list(GET sections ${at} section)
            string(REGEX REPLACE "^\\.Sh " "" section "${section}")
            string(TOLOWER "${name}" key)
            string(REGEX REPLACE " .*" "" key "${key}")
            if(key STREQUAL "see")
                set(key see-also)
                string(REGEX REPLACE " .*" "" section "${section}") # mdoc compares the first word
            endif()
            string(APPEND groff "\n.ds doc-section-${key} ${section}")
        endforeach()
        file(READ ${translated}/${lang}/absval.1.in page)
        string(FIND "${page}" "\n.Sh " first)
        string(SUBSTRING "${page}" 0 ${first} prologue)
        string(SUBSTRING "${page}" ${first} -1 body)
        file(WRITE ${translated}/${lang}/absval.1.in "${prologue}\n${groff}${body}")
        set(absval_manual_mdoc_${lang} ${translated}/${lang}/absval.1)
        configure_file(${translated}/${lang}/absval.1.in ${absval_manual_mdoc_${lang}} @ONLY)
        # The page that is installed is that page in man(7), as mandoc
        # writes it: every reader's tool, man-db's groff and mandoc alike,
        # then sets its header from the page itself, where mdoc's would
        # name its sections and its volume in English (mandoc knows no
        # other NAME than NAME).  Its header names the volume as
        # po/absval.1.LANG.add does and the date as ISO 8601, which mandoc
        # reads in every language.
        execute_process(COMMAND ${MANDOC} -T man ${absval_manual_mdoc_${lang}}
            OUTPUT_VARIABLE page ERROR_QUIET RESULT_VARIABLE status)
        absval_language(${lang} SOURCE ${PROJECT_SOURCE_DIR} VOLUME volume)
        if(NOT status EQUAL 0 OR NOT page MATCHES "\n\\.TH \"ABSVAL\" \"1\" ")
            message(FATAL_ERROR "mandoc -T man could not write the page of ${lang} as man(7) (${status})")
        endif()
        absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%Y-%m-%d" iso_date)
        string(REGEX REPLACE "\n\\.TH [^\n]*" "\n.TH \"ABSVAL\" \"1\" \"${iso_date}\" \"absval ${PROJECT_VERSION}\" \"${volume}\""
            page "${page}")
        # mandoc writes each letter beyond ASCII as groff's \[uXXXX],
        # which man-db's lexgrog does not read: whatis and apropos would
        # find "re[u00EB]el" in its NAME line.  The page holds them as
        # UTF-8, and says so on its first line for groff's preconv.
        absval_utf8_characters("${page}" page)
        string(PREPEND page ".\\\" -*- coding: UTF-8 -*-\n")
        set(absval_manual_${lang} ${CMAKE_CURRENT_BINARY_DIR}/${lang}/absval.1)
        file(WRITE ${absval_manual_${lang}} "${page}")
        list(APPEND absval_languages ${lang})
    endforeach()
elseif(PO4A)
    message(STATUS "mandoc not found: the manual page and the Windows README in English only")
else()
    message(STATUS "po4a not found: the manual page and the Windows README in English only")
endif()

# Makes <output> in the build tree from the file <input>: compressed with
# gzip (GZIP), or with CR LF line ends (CRLF) from the file or from what
# the RENDER command writes of it; the documents target makes every one.
function(absval_document output input)
    cmake_parse_arguments(PARSE_ARGV 2 arg "GZIP;CRLF" "" "RENDER")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${output})
    get_filename_component(dir ${out} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    if(arg_CRLF)
        list(JOIN arg_RENDER " " render)
        set(command ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} "-DRENDER=${render}"
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/crlf.cmake)
    elseif(arg_GZIP)
        find_program(GZIP gzip REQUIRED)
        set(command ${GZIP} -9nc ${input} > ${out})
    else()
        message(FATAL_ERROR "absval_document ${output}: GZIP or CRLF")
    endif()
    add_custom_command(OUTPUT ${out} COMMAND ${command}
        DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/scripts/crlf.cmake
            ${PROJECT_SOURCE_DIR}/cmake/scripts/windows-text.cmake VERBATIM)
    set_property(GLOBAL APPEND PROPERTY absval_documents ${out})
endfunction()

# Sets <out> to the number of characters of the UTF-8 <text>: its bytes
# but the continuation bytes of a character (0x80 to 0xBF), where CMake's
# string(LENGTH) counts every byte.
function(absval_characters text out)
    string(ASCII 128 first)
    string(ASCII 191 last)
    string(REGEX REPLACE "[${first}-${last}]" "" text "${text}")
    string(LENGTH "${text}" length)
    set(${out} ${length} PARENT_SCOPE)
endfunction()

# The lines of <text> as a list, and back: its own ";", "[" and "]" kept
# as placeholders, which a list would take apart.
macro(absval_placeholders)
    string(ASCII 1 semicolon)
    string(ASCII 2 open)
    string(ASCII 3 close)
endmacro()
function(absval_lines text out)
    absval_placeholders()
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "[" "${open}" text "${text}")
    string(REPLACE "]" "${close}" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(absval_join_lines lines out)
    absval_placeholders()
    list(JOIN lines "\n" text)
    string(REPLACE "${semicolon}" ";" text "${text}")
    string(REPLACE "${open}" "[" text "${text}")
    string(REPLACE "${close}" "]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets <out> to the text <text> with each title's underline, the line of
# = or of - under it, as long as the title in characters.
function(absval_underline_titles text out)
    absval_lines("${text}" lines)
    set(result)
    set(title "")
    foreach(line IN LISTS lines)
        if(NOT title STREQUAL "" AND line MATCHES "^(=+|-+)$")
            string(SUBSTRING "${line}" 0 1 mark)
            absval_characters("${title}" length)
            string(REPEAT "${mark}" ${length} line)
        endif()
        list(APPEND result "${line}")
        set(title "${line}")
    endforeach()
    absval_join_lines("${result}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes <output>, the English README <input> naming the translated texts,
# each language's README and manual, in place of @ABSVAL_TRANSLATIONS@: a
# new language changes the English text and no translation of it.
function(absval_readme_naming_translations input output)
    set(sentences "")
    foreach(lang IN LISTS absval_languages)
        absval_language(${lang} SOURCE ${PROJECT_SOURCE_DIR} NAME name README readme)
        string(APPEND sentences " ${readme} and absval.${lang}.txt are this README and the manual in ${name}.")
    endforeach()
    file(READ ${input} text)
    string(FIND "${text}" " @ABSVAL_TRANSLATIONS@" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${input} names no translations (@ABSVAL_TRANSLATIONS@)")
    endif()
    string(REPLACE " @ABSVAL_TRANSLATIONS@" "${sentences}" text "${text}")
    file(WRITE ${output} "${text}")
endfunction()

# Sets <out> to the text <text> with each of its paragraphs filled again
# to <width> characters, as once its placeholders are filled in: a
# paragraph's lines, or those of each item of a list ("- ", its other
# lines indented by two spaces), taken as words and set line by line
# with as many as fit.  A title (the line above its underline) and a
# block indented by four spaces (a command, the dialogue) stay as they
# are.
function(absval_fill_paragraphs text width out)
    absval_lines("${text}" lines)
    list(APPEND lines "")
    set(result)
    set(block)
    foreach(line IN LISTS lines)
        if(NOT line STREQUAL "")
            list(APPEND block "${line}")
            continue()
        endif()
        list(LENGTH block count)
        set(verbatim OFF)
        if(count GREATER 1)
            list(GET block 1 second)
            if(second MATCHES "^(=+|-+)$")
                set(verbatim ON)
            endif()
        endif()
        foreach(held IN LISTS block)
            if(held MATCHES "^    ")
                set(verbatim ON)
            endif()
        endforeach()
        if(verbatim)
            list(APPEND result ${block})
        else()
            # Each item's words, the item's first marked by its "- ".
            set(items)
            set(item "")
            foreach(held IN LISTS block)
                if(held MATCHES "^- " AND NOT item STREQUAL "")
                    list(APPEND items "${item}")
                    set(item "")
                endif()
                string(STRIP "${held}" held)
                string(APPEND item " ${held}")
            endforeach()
            list(APPEND items "${item}")
            foreach(item IN LISTS items)
                string(REGEX MATCHALL "[^ ]+" words "${item}")
                set(indent "")
                list(GET words 0 first)
                if(first STREQUAL "-")
                    set(indent "  ")
                endif()
                set(line "")
                foreach(word IN LISTS words)
                    absval_characters("${line} ${word}" length)
                    if(line STREQUAL "")
                        set(line "${word}")
                    elseif(length GREATER width)
                        list(APPEND result "${line}")
                        set(line "${indent}${word}")
                    else()
                        string(APPEND line " ${word}")
                    endif()
                endforeach()
                list(APPEND result "${line}")
            endforeach()
        endif()
        list(APPEND result "")
        set(block)
    endforeach()
    list(POP_BACK result)
    absval_join_lines("${result}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(WIN32)
    # The README for Windows users: the dialogue shown as the README
    # shows it, as a Command Prompt in the installer's folder shows it; the
    # version, and what a Windows user does with it.
    file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
    string(FIND "${readme}" "\n```\n" start)
    string(SUBSTRING "${readme}" ${start} -1 rest)
    string(SUBSTRING "${rest}" 5 -1 rest)
    string(FIND "${rest}" "\n```\n" end)
    if(start EQUAL -1 OR end EQUAL -1)
        message(FATAL_ERROR "README.md shows no dialogue in a ``` block")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} dialogue)
    # A replacement's backslash is written twice.
    string(REPLACE "\\" "\\\\" prompt "C:\\${ABSVAL_WINDOWS_FOLDER}\\absval>")
    string(REGEX REPLACE "^\\$ absval\n" "${prompt} absval.exe\n" dialogue "${dialogue}")
    string(REGEX REPLACE "\n\\$$" "\n${prompt}" dialogue "${dialogue}")
    string(REPLACE "\n" "\n    " ABSVAL_DIALOGUE "    ${dialogue}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
    find_program(GROFF groff REQUIRED)
    # Each text, and the manual as a text: English in plain ASCII, a
    # translation in UTF-8.
    foreach(lang en ${absval_languages})
        if(lang STREQUAL "en")
            set(from ${PROJECT_SOURCE_DIR}/doc)
            set(readme README.txt)
            set(manual absval.txt)
            set(page ${absval_manual})
            set(device ascii)
        else()
            set(from ${translated}/${lang})
            set(readme README.${lang}.txt)
            set(manual absval.${lang}.txt)
            set(page ${absval_manual_mdoc_${lang}})
            set(device utf8)
        endif()
        set(source ${from}/README-windows.txt.in)
        if(lang STREQUAL "en")
            absval_readme_naming_translations(${source} ${CMAKE_CURRENT_BINARY_DIR}/windows/README-windows.txt.in)
            set(source ${CMAKE_CURRENT_BINARY_DIR}/windows/README-windows.txt.in)
        endif()
        configure_file(${source} windows/${readme} @ONLY)
        # Its paragraphs filled and its titles' underlines as long as the
        # titles, once the version, the file names and the translations are
        # in them.
        file(READ ${CMAKE_CURRENT_BINARY_DIR}/windows/${readme} text)
        if(NOT text MATCHES "^[^\n]+\n=+\n")
            message(FATAL_ERROR "${from}/README-windows.txt.in does not start with a title underlined with =")
        endif()
        absval_fill_paragraphs("${text}" 72 text)
        absval_underline_titles("${text}" text)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows/${readme} "${text}")
        configure_file(${from}/examples-windows.in windows/examples-windows.${lang} @ONLY)
        set(out ${CMAKE_CURRENT_BINARY_DIR}/${manual})
        set(examples ${CMAKE_CURRENT_BINARY_DIR}/windows/examples-windows.${lang})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DENGLISH=${absval_manual} -DPAGE=${page}
                -DEXAMPLES=${examples} -DDEVICE=${device} -DOUTPUT=${out}
                -P ${PROJECT_SOURCE_DIR}/cmake/scripts/windows-manual.cmake
            DEPENDS ${page} ${examples} ${absval_manual} ${PROJECT_SOURCE_DIR}/cmake/scripts/windows-manual.cmake
                ${PROJECT_SOURCE_DIR}/cmake/scripts/windows-text.cmake
            VERBATIM)
        set_property(GLOBAL APPEND PROPERTY absval_documents ${out})
        if(lang STREQUAL "en")
            absval_document(README.txt ${CMAKE_CURRENT_BINARY_DIR}/windows/${readme} CRLF)
        endif()
    endforeach()
    # Each translated README under the Windows name that its language
    # declares.
    foreach(lang IN LISTS absval_languages)
        absval_language(${lang} SOURCE ${PROJECT_SOURCE_DIR} README readme)
        absval_document(${readme} ${CMAKE_CURRENT_BINARY_DIR}/windows/README.${lang}.txt CRLF)
    endforeach()
    absval_document(CHANGELOG.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md CRLF)
    absval_document(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE CRLF)
    get_property(absval_documents GLOBAL PROPERTY absval_documents)
    # The notices are made by the notices target, and installed with the
    # documents.
    list(APPEND absval_documents ${absval_notices})
endif()

# Makes absval.1.gz, the manual page as the Debian and RPM packages hold
# it, and LANG/absval.1.gz for each translation, once whichever asks.
function(absval_compressed_manual)
    get_property(made GLOBAL PROPERTY absval_compressed_manual)
    if(NOT made)
        absval_document(absval.1.gz ${absval_manual} GZIP)
        foreach(lang IN LISTS absval_languages)
            absval_document(${lang}/absval.1.gz ${absval_manual_${lang}} GZIP)
        endforeach()
        set_property(GLOBAL PROPERTY absval_compressed_manual ON)
    endif()
endfunction()

# Installs, as the install component <component>, the documents as a
# distribution's packages lay them out under the prefix (the RPM's and
# Arch's): the manual pages compressed, README.md and CHANGELOG.md in the
# doc directory, and LICENSE with the notices in the licenses directory.
function(absval_install_distribution_documents component)
    absval_compressed_manual()
    install(FILES ${PROJECT_BINARY_DIR}/absval.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT ${component} EXCLUDE_FROM_ALL)
    foreach(lang IN LISTS absval_languages)
        install(FILES ${PROJECT_BINARY_DIR}/${lang}/absval.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1 COMPONENT ${component} EXCLUDE_FROM_ALL)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT ${component} EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${absval_notices}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME} COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()
