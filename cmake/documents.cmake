# SPDX-License-Identifier: MIT
# The documents and the install rules, in three layouts:
#  - `cmake --install`: the GNU layout, for a user's prefix or a
#    distribution's own packaging: the program, the manual page, and
#    README.md, CHANGELOG.md and LICENSE in the doc directory;
#  - the Debian package (component debian, which only cpack installs): the
#    manual page and documents compressed, a Debian changelog and a
#    machine-readable copyright file in place of LICENSE;
#  - the Windows zip: plain text files with CR LF line ends beside the exe.
set(ABSVAL_PACKAGE_CONTACT "absval developers <absval@localhost>" CACHE STRING
    "Maintainer of the packages, as: name <address>")

# The dates the manual page and the Debian changelog show: the release's.
# mdoc writes the day without a leading zero: "December 8, 2026".
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%B %d, %Y" ABSVAL_MANUAL_DATE)
string(REPLACE " 0" " " ABSVAL_MANUAL_DATE "${ABSVAL_MANUAL_DATE}")
absval_format_epoch(${ABSVAL_RELEASE_EPOCH} "%a, %d %b %Y 12:00:00 +0000" ABSVAL_DEBIAN_DATE)
set(manual ${CMAKE_CURRENT_BINARY_DIR}/absval.1)
configure_file(doc/absval.1.in ${manual} @ONLY)

if(WIN32)
    find_program(GROFF groff REQUIRED)
else()
    find_program(GZIP gzip REQUIRED)
endif()

# Makes <output> in the build tree from the file <input>, or from what the
# RENDER command writes of it: gzip-compressed for Debian, with CR LF line
# ends for Windows.
function(absval_document output input)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "RENDER")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${output})
    if(WIN32)
        list(JOIN arg_RENDER " " render)
        set(command ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} "-DRENDER=${render}"
            -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake)
    else()
        set(command ${GZIP} -9nc ${input} > ${out})
    endif()
    add_custom_command(OUTPUT ${out} COMMAND ${command} DEPENDS ${input} VERBATIM)
    set_property(GLOBAL APPEND PROPERTY absval_documents ${out})
endfunction()

if(WIN32)
    absval_document(README.txt ${PROJECT_SOURCE_DIR}/README.md)
    absval_document(CHANGELOG.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
    absval_document(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
    # The manual page as plain text, without bold or underlining.
    absval_document(absval.txt ${manual} RENDER ${GROFF} -mandoc -Tascii -P-cbou)
    get_property(documents GLOBAL PROPERTY absval_documents)
    install(TARGETS absval RUNTIME DESTINATION .)
    install(FILES ${documents} DESTINATION .)
else()
    install(TARGETS absval RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
    install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT gnu)
    install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT gnu)

    absval_document(absval.1.gz ${manual})
    absval_document(README.md.gz ${PROJECT_SOURCE_DIR}/README.md)
    absval_document(CHANGELOG.md.gz ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
    # The package's changelog in Debian's format points to CHANGELOG.md.
    configure_file(cmake/changelog.Debian.in changelog @ONLY)
    absval_document(changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog)

    # The license in Debian's machine-readable copyright format: the text
    # of LICENSE after its title and copyright line, indented, with "."
    # for an empty line.
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
    string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")
    string(STRIP "${license}" license)
    string(REPLACE "\n\n" "\n.\n" license "${license}")
    string(REPLACE "\n" "\n " license_text " ${license}")
    configure_file(cmake/copyright.in copyright @ONLY)

    set(built ${CMAKE_CURRENT_BINARY_DIR})
    install(FILES ${built}/absval.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT debian EXCLUDE_FROM_ALL)
    install(FILES ${built}/README.md.gz ${built}/CHANGELOG.md.gz ${built}/changelog.gz
        ${built}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
    get_property(documents GLOBAL PROPERTY absval_documents)
endif()
add_custom_target(documents ALL DEPENDS ${documents})
