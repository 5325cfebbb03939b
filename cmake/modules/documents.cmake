# SPDX-License-Identifier: MIT
# The manual page, and the documents of a Windows build as plain text with
# CR LF line ends; absval_document makes a document in the form a package
# holds it.  Sets absval_manual to the manual page and absval_documents to
# the Windows texts.

# The date the manual page shows: the release's.  mdoc writes the day
# without a leading zero: "December 8, 2026".
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%B %d, %Y" ABSVAL_MANUAL_DATE)
string(REPLACE " 0" " " ABSVAL_MANUAL_DATE "${ABSVAL_MANUAL_DATE}")
set(absval_manual ${CMAKE_CURRENT_BINARY_DIR}/absval.1)
configure_file(doc/absval.1.in ${absval_manual} @ONLY)

# Makes <output> in the build tree from the file <input>: compressed with
# gzip (GZIP), or with CR LF line ends (CRLF) from the file or from what
# the RENDER command writes of it; the documents target makes every one.
function(absval_document output input)
    cmake_parse_arguments(PARSE_ARGV 2 arg "GZIP;CRLF" "" "RENDER")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${output})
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
    add_custom_command(OUTPUT ${out} COMMAND ${command} DEPENDS ${input} VERBATIM)
    set_property(GLOBAL APPEND PROPERTY absval_documents ${out})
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
    absval_document(README.txt ${readme_windows} CRLF)
    absval_document(CHANGELOG.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md CRLF)
    absval_document(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE CRLF)
    # The manual page as plain text, without bold or underlining.
    find_program(GROFF groff REQUIRED)
    absval_document(absval.txt ${absval_manual} CRLF RENDER ${GROFF} -mandoc -Tascii -P-cbou)
    get_property(absval_documents GLOBAL PROPERTY absval_documents)
    # The notices are made by the notices target, and installed with the
    # documents.
    list(APPEND absval_documents ${absval_notices})
endif()

# Makes absval.1.gz, the manual page as the Debian and RPM packages hold
# it, once whichever asks.
function(absval_compressed_manual)
    get_property(made GLOBAL PROPERTY absval_compressed_manual)
    if(NOT made)
        absval_document(absval.1.gz ${absval_manual} GZIP)
        set_property(GLOBAL PROPERTY absval_compressed_manual ON)
    endif()
endfunction()

