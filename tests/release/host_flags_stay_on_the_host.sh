#!/bin/bash
# SPDX-License-Identifier: MIT
# A user's own compiler flags are for the native build only: configured
# with sanitizer flags and no preset, in developer mode, the project
# builds, every target's program included, none of whose builds takes
# them, and the whole suite passes.
#   host_flags_stay_on_the_host.sh source=DIR build=DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' build=''
named_values "$@"
required source build
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DABSVAL_DEVELOPER_MODE=ON -DABSVAL_REQUIRE_ALL_TESTS="$require_all"
cmake --build "$build" -j "$(nproc)"
for cache in "$build"/targets/*/CMakeCache.txt; do
    [ -e "$cache" ] || fail "the build made no other target's program"
    if grep -E '^CMAKE_(C|CXX)_FLAGS:.*-fsanitize' "$cache"; then fail "$cache takes the host's flags"; fi
done
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --no-tests=error
