# SPDX-License-Identifier: MIT
# The packages of the target that this build is (ABSVAL_TARGET), each
# with a SHA-256 checksum file beside it: each kind's folder,
# packaging/kinds/<kind>/, says in package.cmake how CPack makes it and in
# cpack.cmake what cpack needs more when it does.  Then the facts of the
# build, which the packages' checks read.
set(CPACK_PACKAGE_NAME absval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ABSVAL_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${ABSVAL_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[absval is a small console program. It asks, in Dutch, for a real
number, shows the number as it was read in single precision, in fixed
notation with six decimals, shows its absolute value, and waits for Enter
before it ends with exit status 0.]])
# The description in a sentence, as a package's summary starts (with a
# capital), and in Dutch, as the web page's manifest and winget's Dutch
# locale say it.
string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(ABSVAL_SUMMARY "${first}${rest}")
set(ABSVAL_SUMMARY_NL "Vraagt om een reëel getal en toont dat getal in enkele precisie, samen met de absolute waarde ervan.")
set(CPACK_ABSVAL_SUMMARY "${ABSVAL_SUMMARY}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_ABSVAL_BINARY_DIR ${PROJECT_BINARY_DIR})
# The directories that cpack stages are rwxr-xr-x whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The zips and tarballs made again in sorted order, with fixed times.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/archive-in-order.cmake)
if(WIN32)
    # The downloads are named win32 and win64.
    set(CPACK_SYSTEM_NAME ${ABSVAL_WINDOWS_NAME})
    set(absval_windows_package ${PROJECT_NAME}-${PROJECT_VERSION}-${ABSVAL_WINDOWS_NAME})
    # The program and the installer are signed where the publication
    # gives cpack a certificate (cmake/scripts/cpack-authenticode.cmake).
    find_program(OSSLSIGNCODE osslsigncode)
    set(CPACK_ABSVAL_OSSLSIGNCODE "${OSSLSIGNCODE}")
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/sign-staged-program.cmake)
endif()

# The kinds of package of the target, as each kind's folder says: its
# package.cmake names the file it makes (absval_package_file), which is
# one of the build's downloads.
set(CPACK_GENERATOR)
set(cpack_kinds)
set(cpack_kind_settings)
set(downloads)
set(upgrades)
foreach(kind IN LISTS ABSVAL_TARGET_PACKAGES)
    absval_entry_facts(kind ${kind} kind)
    if(NOT kind_SYSTEM STREQUAL CMAKE_SYSTEM_NAME OR NOT ABSVAL_LINKING IN_LIST kind_LINKING)
        message(FATAL_ERROR "${ABSVAL_TARGET} ships a ${kind}, which holds a ${kind_SYSTEM} program "
            "linked ${kind_LINKING}; this build's is a ${CMAKE_SYSTEM_NAME} program linked ${ABSVAL_LINKING}")
    endif()
    # A package.cmake that cannot make its kind here says why in
    # absval_package_off, and the build goes on without it.
    set(absval_package_off "")
    set(absval_package_file "")
    include(${kind_DIR}/package.cmake)
    if(absval_package_off)
        message(STATUS "No ${kind_DESCRIPTION}: ${absval_package_off}")
        continue()
    endif()
    if(NOT absval_package_file)
        message(FATAL_ERROR "${kind_DIR}/package.cmake names no file that it makes (absval_package_file)")
    endif()
    absval_fact(package_${kind} ${absval_package_file})
    absval_fact(generator_${kind} ${kind_GENERATOR})
    absval_kind_upgraded(${kind} "${CMAKE_CROSSCOMPILING_EMULATOR}" upgraded)
    if(upgraded)
        list(APPEND upgrades ${kind})
    endif()
    list(APPEND downloads ${absval_package_file})
    list(APPEND CPACK_GENERATOR ${kind_GENERATOR})
    set(archive ${kind_ARCHIVE})
    if(NOT archive)
        set(archive none)
    endif()
    list(APPEND cpack_kinds ${kind})
    string(APPEND cpack_kind_settings "set(absval_cpack_${kind}_GENERATOR ${kind_GENERATOR})\n"
        "set(absval_cpack_${kind}_ARCHIVE ${archive})\n" "set(absval_cpack_${kind}_DIR \"${kind_DIR}\")\n")
endforeach()
list(JOIN cpack_kinds " " names)
string(PREPEND cpack_kind_settings "set(absval_cpack_kinds ${names})\n")
if(NOT CPACK_GENERATOR)
    set(CPACK_GENERATOR TGZ) # a target that ships nothing: cpack makes a plain tarball
endif()
list(REMOVE_DUPLICATES CPACK_GENERATOR)
# Member times and the stripped exe's PE time stamp from
# SOURCE_DATE_EPOCH, and the zip's DOS times in UTC, so that two builds
# of one commit give the same packages; then what the kind needs that
# cpack makes now.
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake.in cpack-project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-project.cmake)

# The documents of the packages are made with the program.
get_property(documents GLOBAL PROPERTY absval_documents)
add_custom_target(documents ALL DEPENDS ${documents})

# The facts of the build.
absval_fact(target ${ABSVAL_TARGET})
absval_fact(version ${PROJECT_VERSION})
absval_fact(vendor ${ABSVAL_VENDOR})
absval_fact(summary "${ABSVAL_SUMMARY}")
absval_fact(summary_nl "${ABSVAL_SUMMARY_NL}")
absval_fact(description "${CPACK_PACKAGE_DESCRIPTION}")
absval_fact(epoch ${ABSVAL_SOURCE_DATE_EPOCH})
absval_fact(source_dir ${PROJECT_SOURCE_DIR})
absval_fact(system ${CMAKE_SYSTEM_NAME})
absval_fact(processor ${CMAKE_SYSTEM_PROCESSOR})
absval_fact(linking ${ABSVAL_LINKING})
absval_fact(c_library_dir "${ABSVAL_C_LIBRARY_DIR}")
absval_fact(cxx ${CMAKE_CXX_COMPILER})
absval_fact(objdump ${CMAKE_OBJDUMP})
absval_fact(readelf "${CMAKE_READELF}")
absval_fact(windres "${CMAKE_RC_COMPILER}")
absval_fact(emulator LIST ${CMAKE_CROSSCOMPILING_EMULATOR})
absval_fact(wine64 "${ABSVAL_WINE64}")
absval_fact(packages LIST ${ABSVAL_TARGET_PACKAGES})
# The packages that the next version's check upgrades from this build's.
absval_fact(upgrades LIST ${upgrades})
# What the build's release publishes: the packages it makes, and the
# source of the C library that its static program links, which the file
# that the fact names names once it is made.
absval_fact(downloads LIST ${downloads})
absval_fact(c_library_source_named_in "${absval_c_library_source_stamp}")
# The languages of po/po4a.cfg, which the packages hold translations of
# (a build without po4a makes none, and its packages' checks fail), and
# what each declares beside its translation, in the same order: the
# locale whose man shows its page and its Windows README's name.
set(locales)
set(readmes)
foreach(lang IN LISTS absval_declared_languages)
    absval_language(${lang} SOURCE ${PROJECT_SOURCE_DIR} LOCALE locale README readme)
    list(APPEND locales ${locale})
    list(APPEND readmes ${readme})
endforeach()
absval_fact(languages LIST ${absval_declared_languages})
absval_fact(language_locales LIST ${locales})
absval_fact(language_readmes LIST ${readmes})
# The tests that run the installed program of a package's check, which
# the check counts before they run, and how the suite runs the target's
# program.
absval_fact(dialogue_tests "${ABSVAL_TARGET_DIALOGUE_TESTS}")
# The one test that shows that an installed program runs, where a check
# installs it again and again (a repository's upgrades, an upgrade, the
# installers side by side).
absval_fact(runs_tests ${absval_runs_tests})
absval_fact(test_words LIST --time-scale=${ABSVAL_TARGET_TIME_SCALE} --negative-nan=${ABSVAL_NEGATIVE_NAN}
    ${ABSVAL_TARGET_TEST_ARGS})
set(allowed "")
if(ABSVAL_TARGET_IMPORTS)
    list(GET ABSVAL_TARGET_IMPORTS 1 allowed)
endif()
absval_fact(imports_allowed "${allowed}")
absval_fact(forbidden_symbols "${ABSVAL_TARGET_FORBIDDEN_SYMBOLS}")
if(WIN32)
    absval_fact(windows_name ${ABSVAL_WINDOWS_NAME})
    absval_fact(manifest_architecture ${ABSVAL_MANIFEST_ARCHITECTURE})
    absval_fact(msi_platform ${ABSVAL_MSI_PLATFORM})
    absval_fact(msi_template ${ABSVAL_MSI_TEMPLATE})
    absval_fact(pe_kind ${ABSVAL_PE_KIND})
    absval_fact(windows_folder ${ABSVAL_WINDOWS_FOLDER})
    absval_fact(windows_software_key ${ABSVAL_WINDOWS_SOFTWARE_KEY})
    absval_fact(windows_product ${ABSVAL_WINDOWS_PRODUCT})
    absval_fact(winget_architecture ${ABSVAL_WINGET_ARCHITECTURE})
    absval_fact(scoop_architecture ${ABSVAL_SCOOP_ARCHITECTURE})
endif()
absval_write_facts(${PROJECT_BINARY_DIR}/absval-facts.sh)

include(CPack)
