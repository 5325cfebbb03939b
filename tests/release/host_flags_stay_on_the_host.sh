#!/bin/bash
# SPDX-License-Identifier: MIT
# A user's own compiler flags are for the native build only: configured
# with sanitizer flags and no preset, the project builds, the Windows
# program included, and its whole suite passes.
#   host_flags_stay_on_the_host.sh source=DIR build=DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' build=''
named_values "$@"
required source build
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -j 4 --output-on-failure --no-tests=error
