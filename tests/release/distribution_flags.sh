#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds as a distribution does, with plain cmake and no preset, and with a
# user's own flags: Debian's flags in the environment (as debhelper passes
# them: CMake reads no CPPFLAGS, so they go into CXXFLAGS), asking here for
# fortification level 3, and the sanitizers' on top, in developer mode
# (less the checks of the source, which no flag changes).
#   - The program's real compile command keeps level 3 and the format
#     checks.
#   - The host's flags are for the native build only: none of the other
#     targets' builds takes them, and each makes the program, to the byte,
#     that the tests of the build in TARGETS ran.
#   - The sanitized test binary runs the native suite, and the suites of
#     the targets named SUITE, one for each way of starting a program that
#     the binary has (under Wine, under qemu); the other targets' suites
#     would run the same programs the same way.  Less the differential
#     test: its numbers are the tree's suites' claim, of these same
#     programs, and it starts them as the dialogue tests do, thousands of
#     times (the sanitize workflow runs it sanitized).
# Then without the tests and without GoogleTest; and, beside all these, on
# a machine that has only cmake, make, the compiler and GoogleTest, with
# CI=true in the environment: each builds, and the last passes its tests.
#   distribution_flags.sh source=DIR work=DIR targets=DIR suite=TARGET...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' work='' targets='' suite=()
named_values "$@"
required source work targets suite
rm -rf "$work"
mkdir -p "$work"

# A machine with only cmake, make, the compiler and GoogleTest, with
# CI=true: built and tested beside the builds below, its output in
# $scratch/plain.log.  A PATH of those programs alone, and CMake told not
# to look in the system's directories of programs, which it searches
# beside PATH: no Wine, qemu, dpkg, git, man or valgrind.
plain_machine() {
    local tools=$scratch/tools build=$work/plain program
    mkdir "$tools"
    for program in cmake ctest make c++ g++ cc gcc as ld ar ranlib nm objcopy objdump readelf strip; do
        ln -s "$(command -v "$program")" "$tools/$program" || fail "no $program here"
    done
    CI=true PATH=$tools cmake -S "$source" -B "$build" \
        -DCMAKE_IGNORE_PATH="/usr/local/sbin;/usr/local/bin;/usr/sbin;/usr/bin;/sbin;/bin" ||
        fail "a plain configure with CI=true failed"
    CI=true PATH=$tools cmake --build "$build" -j "$(nproc)" || fail "a plain build with CI=true failed"
    CI=true PATH=$tools ctest --test-dir "$build" -j 16 --output-on-failure --no-tests=error > "$scratch/plain-tests.log" ||
        { cat "$scratch/plain-tests.log"; fail "the tests of a plain build with CI=true failed"; }
}
plain_machine > "$scratch/plain.log" 2>&1 &
plain=$!

(
# The suites run in the background below: where the check fails before
# they end, it waits for them, and leaves nothing running.
trap 'wait' EXIT
DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh > "$scratch/flags"
# shellcheck source=/dev/null
source "$scratch/flags"
CXXFLAGS="$CXXFLAGS ${CPPFLAGS//_FORTIFY_SOURCE=?/_FORTIFY_SOURCE=3}"
case " $CXXFLAGS " in *" -D_FORTIFY_SOURCE=3 "*) ;; *) CXXFLAGS="$CXXFLAGS -D_FORTIFY_SOURCE=3" ;; esac
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
CXXFLAGS="$CXXFLAGS $sanitizers" LDFLAGS="$LDFLAGS $sanitizers"
export CFLAGS CXXFLAGS LDFLAGS
echo "CXXFLAGS=$CXXFLAGS"
echo "LDFLAGS=$LDFLAGS"

echo "== with the tests"
build=$work/with-tests
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DABSVAL_DEVELOPER_MODE=ON -DABSVAL_SOURCE_CHECKS=OFF \
    -DABSVAL_REQUIRE_ALL_TESTS="$require_all"
cmake --build "$build" -j "$(nproc)"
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
# 16 tests at once, whatever the machine: a dialogue test mostly waits,
# and the builds below go on beside them.
ctest --test-dir "$build" -j 16 --output-on-failure --no-tests=error -E "^($pattern)\\.|Differential\\." \
    > "$scratch/tests.log" 2>&1 &
suites=$!

echo "== the program is compiled with the distribution's fortification level and the format checks"
grep -o '"command": "[^"]*src/main.cpp"' "$build/compile_commands.json" > "$scratch/commands"
command=$(grep -- "-o CMakeFiles/absval.dir/" "$scratch/commands")
echo "$command"
grep -o -- '-[DU] \?_FORTIFY_SOURCE[=0-9]*' <<< "$command" > "$scratch/levels"
levels=$(tr '\n' ' ' < "$scratch/levels")
[ "$levels" = "-D_FORTIFY_SOURCE=3 " ] || fail "fortification: $levels"
for flag in -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security \
            -fsanitize=address,undefined; do
    grep -q -- " $flag " <<< "$command" || fail "no $flag"
done

echo "== the other targets' builds have none of the host's flags"
other_targets_untouched "$build" "$targets"

echo "== without the tests"
cmake -S "$source" -B "$work/no-tests" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF
cmake --build "$work/no-tests" -j "$(nproc)"

echo "== with testing on and no GoogleTest"
cmake -S "$source" -B "$work/no-gtest" -DCMAKE_BUILD_TYPE=None -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    | tee "$work/no-gtest.log"
grep -q "GoogleTest (libgtest-dev) not found: the tests are left out" "$work/no-gtest.log" ||
    fail "configure does not say that the tests are left out"
cmake --build "$work/no-gtest" -j "$(nproc)"

echo "== the suites of the build with the tests"
status=0
wait "$suites" || status=$?
cat "$scratch/tests.log"
[ "$status" = 0 ] || fail "the suites of the build with the distribution's and the sanitizers' flags failed"
for name in "${suite[@]}"; do
    grep -qE "Test +#[0-9]+: $name\\.Dialogue\\." "$scratch/tests.log" || fail "the suite of $name did not run"
done
grep -qE "Test +#[0-9]+: Dialogue\\." "$scratch/tests.log" || fail "the native suite did not run"
)

echo "== CI=true, and a machine with only cmake, make, the compiler and GoogleTest"
status=0
wait "$plain" || status=$?
[ "$status" = 0 ] || { cat "$scratch/plain.log"; fail "the build of a machine with only those failed"; }
cat "$scratch/plain-tests.log"
# Another target's tests are prefixed with its name; the source's checks
# are shellcheck's and reuse's.
if grep -E 'Test +#[0-9]+: +([a-z][a-z0-9-]*\.(Dialogue|launcher_runs_the_program)|shellcheck|reuse)' \
    "$scratch/plain-tests.log"; then
    fail "a plain build runs the developer's tests"
fi
grep -qE 'Test +#[0-9]+: +Dialogue\.' "$scratch/plain-tests.log" || fail "a plain build runs no dialogue test"
