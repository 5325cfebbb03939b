# SPDX-License-Identifier: MIT
# The settings of a publication, checked when they are given: by the
# configure of a tree with the release checks, and again by publish.sh,
# which says the same in the same words.  Prints one line for each setting
# that would stop the publication, naming the ABSVAL_ option to set, and
# nothing where the publication can be made.
#   cmake -DVERSION=V [-DSIGNING_KEY=...] [-DREPOSITORY_URL=...]
#         [-DPREVIOUS_RELEASE=DIR] [-DARTIFACTS=DIR] [-DCODE_SIGNING_CERT=PEM] [-DCODE_SIGNING_KEY=PEM]
#         [-DCODE_SIGNING_CA=PEM] [-DTIMESTAMP_URL=URL] [-DTIMESTAMP_CERT=PEM]
#         [-DTIMESTAMP_KEY=PEM] [-DGPG=gpg] -P release-settings.cmake
# Each name is the option's, less ABSVAL_.
cmake_minimum_required(VERSION 3.25)
set(problems)
macro(refuse)
    string(CONCAT line ${ARGN})
    list(APPEND problems "${line}")
endmacro()

# Each file named must be there.
foreach(name CODE_SIGNING_CERT CODE_SIGNING_KEY CODE_SIGNING_CA TIMESTAMP_CERT TIMESTAMP_KEY)
    if(NOT "${${name}}" STREQUAL "" AND NOT EXISTS "${${name}}")
        refuse("ABSVAL_${name} names ${${name}}, which is not there")
    endif()
endforeach()

# A code-signing certificate needs its key, the authorities that its
# signatures are checked against, a timestamp authority, and the release's
# own signing key; its other settings need the certificate.
if(CODE_SIGNING_CERT)
    if(NOT CODE_SIGNING_KEY)
        refuse("ABSVAL_CODE_SIGNING_CERT names a certificate without its private key: "
            "set ABSVAL_CODE_SIGNING_KEY")
    endif()
    if(NOT CODE_SIGNING_CA)
        refuse("ABSVAL_CODE_SIGNING_CERT names a certificate, and no authorities are given to check its signatures "
            "against: set ABSVAL_CODE_SIGNING_CA")
    endif()
    if(NOT TIMESTAMP_URL AND NOT TIMESTAMP_CERT AND NOT TIMESTAMP_KEY)
        refuse("ABSVAL_CODE_SIGNING_CERT names a certificate, and no timestamp authority stamps its signatures: "
            "set ABSVAL_TIMESTAMP_URL (or, for a rehearsal, ABSVAL_TIMESTAMP_CERT and ABSVAL_TIMESTAMP_KEY)")
    endif()
    if(NOT SIGNING_KEY)
        refuse("ABSVAL_CODE_SIGNING_CERT names a certificate, and the Windows packages are signed only with the "
            "release: set ABSVAL_SIGNING_KEY")
    endif()
else()
    foreach(name CODE_SIGNING_KEY TIMESTAMP_URL TIMESTAMP_CERT TIMESTAMP_KEY)
        if(NOT "${${name}}" STREQUAL "")
            refuse("ABSVAL_${name} is set, and ABSVAL_CODE_SIGNING_CERT names no certificate to sign with: "
                "set ABSVAL_CODE_SIGNING_CERT, or clear ABSVAL_${name}")
        endif()
    endforeach()
endif()
if(TIMESTAMP_URL AND (TIMESTAMP_CERT OR TIMESTAMP_KEY))
    refuse("ABSVAL_TIMESTAMP_URL and ABSVAL_TIMESTAMP_CERT name two timestamp authorities: clear one")
elseif(NOT "${TIMESTAMP_CERT}" STREQUAL "" AND "${TIMESTAMP_KEY}" STREQUAL "")
    refuse("ABSVAL_TIMESTAMP_CERT names a timestamp authority without its private key: set ABSVAL_TIMESTAMP_KEY")
elseif("${TIMESTAMP_CERT}" STREQUAL "" AND NOT "${TIMESTAMP_KEY}" STREQUAL "")
    refuse("ABSVAL_TIMESTAMP_KEY names a key without its certificate: set ABSVAL_TIMESTAMP_CERT")
endif()

# The release's OpenPGP key, which gpg must hold with its secret part.
if(SIGNING_KEY)
    if(NOT GPG)
        set(GPG gpg)
    endif()
    execute_process(COMMAND ${GPG} --batch --list-secret-keys -- ${SIGNING_KEY}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        refuse("ABSVAL_SIGNING_KEY is ${SIGNING_KEY}, whose secret key gpg does not hold: "
            "set ABSVAL_SIGNING_KEY to a key that gpg --list-secret-keys lists")
    endif()
endif()

# Where the release is published: the apt and RPM sources append /apt and
# /rpm to it, and every download's address starts with it.
if(NOT "${REPOSITORY_URL}" MATCHES "^https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[A-Za-z0-9._~%+-]+)*$")
    refuse("ABSVAL_REPOSITORY_URL is \"${REPOSITORY_URL}\", which is no address of a folder: "
        "set ABSVAL_REPOSITORY_URL to one such as https://HOST/PATH, with no / at its end")
endif()

# The version rule.  A release is newer than the last one, and Windows
# Installer, which compares only the first three fields of a version,
# replaces an installed absval only where one of them moves.
# The last release's folder is read, never written: it is neither the
# publication's own folder, ARTIFACTS, nor inside it or around it.
if(PREVIOUS_RELEASE)
    get_filename_component(previous "${PREVIOUS_RELEASE}" ABSOLUTE)
    if(ARTIFACTS)
        get_filename_component(artifacts "${ARTIFACTS}" ABSOLUTE)
        string(FIND "${previous}/" "${artifacts}/" previous_in)
        string(FIND "${artifacts}/" "${previous}/" artifacts_in)
        if(previous_in EQUAL 0 OR artifacts_in EQUAL 0)
            refuse("ABSVAL_PREVIOUS_RELEASE is ${PREVIOUS_RELEASE}, and the publication makes ${ARTIFACTS}, "
                "one inside the other: set ABSVAL_PREVIOUS_RELEASE to a copy of the last release as published, "
                "outside the build tree")
        endif()
    endif()
endif()
if(PREVIOUS_RELEASE)
    file(GLOB indexes "${PREVIOUS_RELEASE}/apt/dists/stable/main/binary-*/Packages")
    set(last "")
    foreach(index IN LISTS indexes)
        file(STRINGS ${index} lines ENCODING UTF-8 REGEX "^Version: ")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^Version: ([0-9]+:)?([^-]*).*$" "\\2" listed "${line}")
            if("${last}" STREQUAL "" OR listed VERSION_GREATER last)
                set(last ${listed})
            endif()
        endforeach()
    endforeach()
    if("${last}" STREQUAL "")
        refuse("ABSVAL_PREVIOUS_RELEASE is ${PREVIOUS_RELEASE}, whose apt repository lists no version: "
            "set ABSVAL_PREVIOUS_RELEASE to the last release's apt/ and rpm/ as published")
    elseif(NOT VERSION VERSION_GREATER last)
        refuse("This version, ${VERSION}, is not newer than the last release's, ${last} (ABSVAL_PREVIOUS_RELEASE): "
            "move the version in project(VERSION) in CMakeLists.txt")
    else()
        string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" these "${VERSION}.0.0.0")
        string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" those "${last}.0.0.0")
        if(these VERSION_EQUAL those)
            refuse("This version, ${VERSION}, moves only the fourth field from the last release's, ${last} "
                "(ABSVAL_PREVIOUS_RELEASE): Windows Installer compares the first three, and would not replace "
                "${last}: move one of them in project(VERSION) in CMakeLists.txt")
        endif()
    endif()
endif()

foreach(line IN LISTS problems)
    message(NOTICE "${line}")
endforeach()
