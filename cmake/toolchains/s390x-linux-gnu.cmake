# SPDX-License-Identifier: MIT
# Cross build for 64-bit IBM Z Linux (big-endian) with Debian's cross compiler (s390x-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(triplet s390x-linux-gnu)
set(qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
