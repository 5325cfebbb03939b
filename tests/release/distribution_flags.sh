#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds as a distribution does, with plain cmake and no preset: Debian's
# own flags in the environment (as debhelper passes them: CMake reads no
# CPPFLAGS, so they go into CXXFLAGS), asking here for fortification level
# 3.  The whole suite passes, the Windows and cross-built programs
# included; the project's hardening keeps level 3; the cross builds get
# none of the host's flags.  Then without the tests, and without
# GoogleTest: both build.
#   distribution_flags.sh source=DIR work=DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' work=''
named_values "$@"
required source work
rm -rf "$work"
mkdir -p "$work"

DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh > "$scratch/flags"
# shellcheck source=/dev/null
source "$scratch/flags"
CXXFLAGS="$CXXFLAGS ${CPPFLAGS//_FORTIFY_SOURCE=?/_FORTIFY_SOURCE=3}"
case " $CXXFLAGS " in *" -D_FORTIFY_SOURCE=3 "*) ;; *) CXXFLAGS="$CXXFLAGS -D_FORTIFY_SOURCE=3" ;; esac
export CFLAGS CXXFLAGS LDFLAGS
echo "CXXFLAGS=$CXXFLAGS"
echo "LDFLAGS=$LDFLAGS"

echo "== with the tests"
build=$work/with-tests
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -j 8 --output-on-failure --no-tests=error

echo "== the program is compiled with the distribution's fortification level"
grep -o '"command": "[^"]*src/main.cpp"' "$build/compile_commands.json" > "$scratch/commands"
command=$(grep -- "-o CMakeFiles/absval.dir/" "$scratch/commands")
echo "$command"
grep -o -- '-[DU] \?_FORTIFY_SOURCE[=0-9]*' <<< "$command" > "$scratch/levels"
levels=$(tr '\n' ' ' < "$scratch/levels")
[ "$levels" = "-D_FORTIFY_SOURCE=3 " ] || fail "fortification: $levels"
for flag in -fstack-protector-strong -fstack-clash-protection -Werror=format-security; do
    grep -q -- " $flag " <<< "$command" || fail "no $flag"
done

echo "== the cross builds have none of the host's flags"
caches=0
for cache in "$build"/tests/*/CMakeCache.txt; do
    [ -e "$cache" ] || fail "the suite built no other target"
    echo "$cache"
    grep -E '^CMAKE_(C|CXX)_FLAGS:|^CMAKE_EXE_LINKER_FLAGS:' "$cache" | tee "$scratch/cache-flags"
    if grep -v '=$' "$scratch/cache-flags"; then fail "the cross build takes the host's flags"; fi
    caches=$((caches + 1))
done
echo "($caches other targets' builds)"

echo "== without the tests"
cmake -S "$source" -B "$work/no-tests" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF
cmake --build "$work/no-tests" -j "$(nproc)"

echo "== with testing on and no GoogleTest"
cmake -S "$source" -B "$work/no-gtest" -DCMAKE_BUILD_TYPE=None -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DABSVAL_REQUIRE_ALL_TESTS=OFF | tee "$work/no-gtest.log"
grep -q "GoogleTest (libgtest-dev) not found: the tests are left out" "$work/no-gtest.log" ||
    fail "configure does not say that the tests are left out"
cmake --build "$work/no-gtest" -j "$(nproc)"
