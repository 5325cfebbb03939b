#!/bin/bash
# SPDX-License-Identifier: MIT
# A user's own compiler flags are for the native build only: configured
# with sanitizer flags and no preset, in developer mode, the project
# builds, every target's program included, none of whose builds takes
# them: each makes the program, to the byte, that the tests of the build
# in TESTED ran.  The sanitized test binary then runs the native suite and
# the suites of the targets named SUITE, one for each way of starting a
# program that the binary has (under Wine, under qemu); the other targets'
# suites would run the same programs the same way.
#   host_flags_stay_on_the_host.sh source=DIR build=DIR tested=DIR suite=TARGET...
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' build='' tested='' suite=()
named_values "$@"
required source build tested suite
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DABSVAL_DEVELOPER_MODE=ON -DABSVAL_REQUIRE_ALL_TESTS="$require_all"
cmake --build "$build" -j "$(nproc)"
other_targets_untouched "$build" "$tested"

# The other targets' tests are those whose names begin with a target's.
others=()
for cache in "$build"/targets/*/CMakeCache.txt; do
    name=${cache%/CMakeCache.txt} name=${name##*/}
    case " ${suite[*]} " in *" $name "*) ;; *) others+=("$name") ;; esac
done
for name in "${suite[@]}"; do
    [ -e "$build/targets/$name/CMakeCache.txt" ] || fail "the build built no $name, whose suite runs here"
done
pattern=$(IFS='|' && echo "${others[*]}")
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --no-tests=error -E "^($pattern)\\." \
    | tee "$scratch/tests.log"
for name in "${suite[@]}"; do
    grep -qE "Test +#[0-9]+: $name\\.Dialogue\\." "$scratch/tests.log" || fail "the suite of $name did not run"
done
