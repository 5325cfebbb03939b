# SPDX-License-Identifier: MIT
# The manual page, and the documents as each package holds them: for the
# Debian package compressed, with a Debian changelog and a machine-readable
# copyright file; for the Windows zip as plain text with CR LF line ends.
# Sets absval_manual to the manual page and absval_documents to the files
# that the package's install rules take.

# The dates the manual page and the Debian changelog show: the release's.
# mdoc writes the day without a leading zero: "December 8, 2026".
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%B %d, %Y" ABSVAL_MANUAL_DATE)
string(REPLACE " 0" " " ABSVAL_MANUAL_DATE "${ABSVAL_MANUAL_DATE}")
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%a, %d %b %Y 12:00:00 +0000" ABSVAL_DEBIAN_DATE)
set(absval_manual ${CMAKE_CURRENT_BINARY_DIR}/absval.1)
configure_file(doc/absval.1.in ${absval_manual} @ONLY)

if(WIN32)
    find_program(GROFF groff REQUIRED)
else()
    find_program(GZIP gzip REQUIRED)
endif()

# Makes <output> in the build tree from the file <input>, or from what the
# RENDER command writes of it: gzip-compressed for Debian, with CR LF line
# ends for Windows.
set(absval_documents)
function(absval_document output input)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "RENDER")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${output})
    if(WIN32)
        list(JOIN arg_RENDER " " render)
        set(command ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} "-DRENDER=${render}"
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/crlf.cmake)
    else()
        set(command ${GZIP} -9nc ${input} > ${out})
    endif()
    add_custom_command(OUTPUT ${out} COMMAND ${command} DEPENDS ${input} VERBATIM)
    set(absval_documents ${absval_documents} ${out} PARENT_SCOPE)
endfunction()

if(WIN32)
    # The README for Windows users: the dialogue shown as the README
    # shows it, the version, and what a Windows user does with it.
    file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
    string(FIND "${readme}" "\n```\n" start)
    string(SUBSTRING "${readme}" ${start} -1 rest)
    string(SUBSTRING "${rest}" 5 -1 rest)
    string(FIND "${rest}" "\n```\n" end)
    if(start EQUAL -1 OR end EQUAL -1)
        message(FATAL_ERROR "README.md shows no dialogue in a ``` block")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} dialogue)
    # As a Command Prompt shows it.
    string(REGEX REPLACE "^\\$ absval\n" "C:\\\\absval> absval.exe\n" dialogue "${dialogue}")
    string(REGEX REPLACE "\n\\$$" "\nC:\\\\absval>" dialogue "${dialogue}")
    string(REPLACE "\n" "\n    " ABSVAL_DIALOGUE "    ${dialogue}")
    set(readme_windows ${CMAKE_CURRENT_BINARY_DIR}/README-windows.txt)
    configure_file(doc/README-windows.txt.in ${readme_windows} @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
    absval_document(README.txt ${readme_windows})
    absval_document(CHANGELOG.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
    absval_document(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
    # The manual page as plain text, without bold or underlining.
    absval_document(absval.txt ${absval_manual} RENDER ${GROFF} -mandoc -Tascii -P-cbou)
else()
    absval_document(absval.1.gz ${absval_manual})
    absval_document(README.md.gz ${PROJECT_SOURCE_DIR}/README.md)
    absval_document(CHANGELOG.md.gz ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
    # The package's changelog in Debian's format points to CHANGELOG.md.
    configure_file(cmake/templates/changelog.Debian.in changelog @ONLY)
    absval_document(changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog)

    # The license in Debian's machine-readable copyright format: the text
    # of LICENSE after its title and copyright line, indented, with "."
    # for an empty line.
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
    string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")
    string(STRIP "${license}" license)
    string(REPLACE "\n\n" "\n.\n" license "${license}")
    string(REPLACE "\n" "\n " license_text " ${license}")
    configure_file(cmake/templates/copyright.in copyright @ONLY)
endif()
add_custom_target(documents ALL DEPENDS ${absval_documents})
# The notices are made by the notices target, and installed with the
# documents.
if(WIN32 AND absval_notices)
    list(APPEND absval_documents ${absval_notices})
endif()
