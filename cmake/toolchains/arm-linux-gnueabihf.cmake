# SPDX-License-Identifier: MIT
# Cross build for 32-bit ARM Linux (ARMv7, hard-float) with Debian's cross compiler (arm-linux-gnueabihf).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(triplet arm-linux-gnueabihf)
set(qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
