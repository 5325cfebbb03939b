# SPDX-License-Identifier: MIT
# Run by cpack before it makes a Windows zip or installer
# (CPACK_PRE_BUILD_SCRIPTS), once it has staged and stripped the files:
# signs the staged absval.exe, where cpack is given a certificate
# (cpack-authenticode.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/cpack-authenticode.cmake)
absval_cpack_sign(${CPACK_TEMPORARY_DIRECTORY}/absval.exe)
