# SPDX-License-Identifier: MIT
# absval_cpack_sign(FILE): signs FILE with Authenticode (authenticode.cmake)
# at the build's time, where cpack is given a code-signing certificate:
#   cpack -D CPACK_ABSVAL_CODE_SIGNING_CERT=cert.pem -D CPACK_ABSVAL_CODE_SIGNING_KEY=key.pem
#         [-D CPACK_ABSVAL_TIMESTAMP_URL=URL | -D CPACK_ABSVAL_TIMESTAMP_CERT=... -D CPACK_ABSVAL_TIMESTAMP_KEY=...]
# as the publication does (release/publish.sh), which makes the
# Windows packages again, signed, from the build that the release checks
# proved.  Without a certificate, as a build makes its packages, it does
# nothing: the packages that the checks prove are unsigned.
function(absval_cpack_sign file)
    if(NOT CPACK_ABSVAL_CODE_SIGNING_CERT)
        return()
    endif()
    if(NOT CPACK_ABSVAL_CODE_SIGNING_KEY OR NOT CPACK_ABSVAL_OSSLSIGNCODE)
        message(FATAL_ERROR "Signing ${file} needs the certificate's key, CPACK_ABSVAL_CODE_SIGNING_KEY, "
            "and osslsigncode, found when the build was configured")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${CPACK_ABSVAL_OSSLSIGNCODE} -DFILE=${file}
            -DCERT=${CPACK_ABSVAL_CODE_SIGNING_CERT} -DKEY=${CPACK_ABSVAL_CODE_SIGNING_KEY}
            -DTIME=$ENV{SOURCE_DATE_EPOCH} -DTIMESTAMP_URL=${CPACK_ABSVAL_TIMESTAMP_URL}
            -DTIMESTAMP_CERT=${CPACK_ABSVAL_TIMESTAMP_CERT} -DTIMESTAMP_KEY=${CPACK_ABSVAL_TIMESTAMP_KEY}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/authenticode.cmake
        COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "${file}: signed with ${CPACK_ABSVAL_CODE_SIGNING_CERT}")
endfunction()
