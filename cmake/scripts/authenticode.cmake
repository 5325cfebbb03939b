# SPDX-License-Identifier: MIT
# Signs a Windows program or installer in place with Authenticode, with
# osslsigncode: the certificate CERT and its key KEY (PEM files), SHA-256,
# the description "absval", and the signing time TIME (the
# build's SOURCE_DATE_EPOCH), so that two signings of one file with one key
# give the same bytes.  The signature is timestamped, so that it outlives
# the certificate, by the authority at TIMESTAMP_URL, or by a local one
# with TIMESTAMP_CERT and TIMESTAMP_KEY, at TIME too.
#   cmake -DOSSLSIGNCODE=osslsigncode -DFILE=absval.exe -DCERT=cert.pem -DKEY=key.pem
#         -DTIME=EPOCH [-DTIMESTAMP_URL=...]
#         [-DTIMESTAMP_CERT=tsa.pem -DTIMESTAMP_KEY=tsa-key.pem] -P authenticode.cmake
cmake_minimum_required(VERSION 3.25)
foreach(value OSSLSIGNCODE FILE CERT KEY TIME)
    if(NOT ${value})
        message(FATAL_ERROR "authenticode.cmake needs ${value}")
    endif()
endforeach()
set(stamp)
if(TIMESTAMP_CERT AND TIMESTAMP_KEY)
    set(stamp -TSA-certs ${TIMESTAMP_CERT} -TSA-key ${TIMESTAMP_KEY} -TSA-time ${TIME})
elseif(TIMESTAMP_URL)
    set(stamp -ts ${TIMESTAMP_URL})
endif()
set(signed ${FILE}.signed)
file(REMOVE ${signed})
execute_process(
    COMMAND ${OSSLSIGNCODE} sign -certs ${CERT} -key ${KEY} -h sha256 -n absval
        -time ${TIME} ${stamp} -in ${FILE} -out ${signed}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "osslsigncode could not sign ${FILE}:\n${output}")
endif()
# Written over the file, which keeps its mode (osslsigncode's own file's
# is rw-r--r--, and a zip records it).
execute_process(COMMAND cp -- ${signed} ${FILE} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${signed})
