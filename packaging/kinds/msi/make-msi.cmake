# SPDX-License-Identifier: MIT
# Makes the Windows installer, absval-VERSION-win64.msi (or -win32), from
# the files that cpack staged for its External generator
# (CPACK_EXTERNAL_PACKAGE_SCRIPT, set by cpack.cmake), with wixl, and its
# .sha256 beside it.
# Two builds of one commit give the same bytes: the files are dated
# SOURCE_DATE_EPOCH, the database's times are that moment (wixl takes them
# from the clock, which faketime holds there), and its package code, which
# wixl draws at random, is set to the one the build derives.
foreach(tool WIXL MSIBUILD FAKETIME PYTHON3)
    if(NOT CPACK_ABSVAL_${tool})
        message(FATAL_ERROR "The MSI is made with wixl and msibuild (Debian's wixl and msitools), "
            "faketime and python3, which draws its icon: ${tool} is not found")
    endif()
endforeach()
set(stage ${CPACK_TEMPORARY_DIRECTORY})
set(epoch $ENV{SOURCE_DATE_EPOCH})
file(GLOB files LIST_DIRECTORIES false ${stage}/*)
execute_process(COMMAND touch -d @${epoch} -- ${files} COMMAND_ERROR_IS_FATAL ANY)
# The icon goes into the installer's Icon table, not among the files.
execute_process(COMMAND ${CPACK_ABSVAL_PYTHON3} ${CPACK_ABSVAL_MAKE_ICON} ${stage}/absval.ico
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S"
    OUTPUT_VARIABLE moment OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(msi ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
set(held ${CMAKE_COMMAND} -E env TZ=UTC ${CPACK_ABSVAL_FAKETIME} -f ${moment})
execute_process(
    COMMAND ${held} ${CPACK_ABSVAL_WIXL} -a ${CPACK_ABSVAL_MSI_PLATFORM} -o ${msi} ${CPACK_ABSVAL_WXS}
    WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${held} ${CPACK_ABSVAL_MSIBUILD} ${msi} -s "${CPACK_ABSVAL_MSI_SUBJECT}"
        "${CPACK_PACKAGE_VENDOR}" "${CPACK_ABSVAL_MSI_TEMPLATE}" "{${CPACK_ABSVAL_MSI_PACKAGE_CODE}}"
    COMMAND_ERROR_IS_FATAL ANY)
# Signed, where the publication gives a certificate, as its program is.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/cpack-authenticode.cmake)
absval_cpack_sign(${msi})
file(SHA256 ${msi} sum)
get_filename_component(name ${msi} NAME)
file(WRITE ${msi}.sha256 "${sum}  ${name}\n")
message(STATUS "${msi}: made")
