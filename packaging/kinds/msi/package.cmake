# SPDX-License-Identifier: MIT
# The Windows installer, absval-VERSION-win64.msi (or -win32): cpack's
# External generator stages what a Windows build installs, and
# make-msi.cmake makes the installer of it with wixl from absval.wxs.in.
# Its codes are name-based UUIDs in absval's own namespace, never random:
# the upgrade code of a platform stays the same from version to version
# (never change the namespace or its names), the product and package
# codes are the version's, and the components' stay with their files.
set(absval_package_file ${absval_windows_package}.msi)
set(namespace fda0c919-13f1-486f-80c6-96e435716e2c)
set(platform ${ABSVAL_MSI_PLATFORM})
string(UUID ABSVAL_MSI_UPGRADE_CODE NAMESPACE ${namespace} NAME "upgrade ${platform}" TYPE SHA1 UPPER)
string(UUID ABSVAL_MSI_PRODUCT_CODE NAMESPACE ${namespace}
    NAME "product ${PROJECT_VERSION} ${platform}" TYPE SHA1 UPPER)
string(UUID CPACK_ABSVAL_MSI_PACKAGE_CODE NAMESPACE ${namespace}
    NAME "package ${PROJECT_VERSION} ${platform}" TYPE SHA1 UPPER)
string(UUID ABSVAL_MSI_PROGRAM_COMPONENT NAMESPACE ${namespace}
    NAME "component program ${platform}" TYPE SHA1 UPPER)
string(UUID ABSVAL_MSI_START_MENU_COMPONENT NAMESPACE ${namespace}
    NAME "component start menu ${platform}" TYPE SHA1 UPPER)
# The summary's platform is Intel for a 32-bit package.  The upgrade codes
# differ, so that both programs may be installed on a 64-bit Windows, side
# by side, each under its own name, ABSVAL_WINDOWS_PRODUCT
# (cmake/modules/platform.cmake), in Add or remove programs and on its
# Start menu shortcut.
if(platform STREQUAL "x64")
    set(ABSVAL_MSI_PROGRAM_FILES ProgramFiles64Folder)
    set(ABSVAL_MSI_WIN64 yes)
    set(CPACK_ABSVAL_MSI_TEMPLATE "x64;1033")
else()
    set(ABSVAL_MSI_PROGRAM_FILES ProgramFilesFolder)
    set(ABSVAL_MSI_WIN64 no)
    set(CPACK_ABSVAL_MSI_TEMPLATE "Intel;1033")
endif()
# The translated texts, where the build has them: each language's manual
# and its README, under the name that the language declares.
set(ABSVAL_MSI_TRANSLATIONS "")
foreach(lang IN LISTS absval_languages)
    absval_language(${lang} SOURCE ${PROJECT_SOURCE_DIR} README readme)
    foreach(file absval.${lang}.txt ${readme})
        string(APPEND ABSVAL_MSI_TRANSLATIONS
            "            <File Id=\"${file}\" Name=\"${file}\" Source=\"${file}\"/>\n")
    endforeach()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/absval.wxs.in absval.wxs @ONLY)
find_program(WIXL wixl)
find_program(MSIBUILD msibuild)
find_program(FAKETIME faketime)
find_program(PYTHON3 python3)
set(CPACK_ABSVAL_WIXL ${WIXL})
set(CPACK_ABSVAL_PYTHON3 ${PYTHON3})
set(CPACK_ABSVAL_MAKE_ICON ${PROJECT_SOURCE_DIR}/src/make-icon.py)
set(CPACK_ABSVAL_MSIBUILD ${MSIBUILD})
set(CPACK_ABSVAL_FAKETIME ${FAKETIME})
set(CPACK_ABSVAL_WXS ${CMAKE_CURRENT_BINARY_DIR}/absval.wxs)
set(CPACK_ABSVAL_MSI_PLATFORM ${platform})
set(CPACK_ABSVAL_MSI_SUBJECT "absval ${PROJECT_VERSION}")
