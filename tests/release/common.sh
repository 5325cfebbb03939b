# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every release check: strict mode, so that a command that fails
# fails the check, and says so, also inside a function; a scratch
# directory, removed at exit; fail; and dialogue_tests.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO of $0: $BASH_COMMAND (exit $?)"' ERR
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# Runs the tables of the test binary that FILTER selects against a
# program, as the suite runs them for the program's target: with the
# target's own words from the table of targets (ABSVAL_TEST_WORDS: its
# time scale and test arguments) and --require-all; fails unless a test
# ran, and where one was skipped.
#   dialogue_tests TEST_BINARY FILTER WORD...
dialogue_tests() {
    local tests=$1 filter=$2 log=$scratch/dialogue-tests.log ran status=0
    shift 2
    local -a target_words=()
    read -ra target_words <<< "${ABSVAL_TEST_WORDS:-}"
    "$tests" "$@" "${target_words[@]}" --require-all --gtest_filter="$filter" --gtest_brief=1 \
        > "$log" 2>&1 || status=$?
    cat "$log"
    [ "$status" = 0 ] || fail "the tests $filter failed (status $status)"
    ran=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
    [ "${ran:-0}" -gt 0 ] || fail "no test of $filter ran"
    if grep -q '^\[  SKIPPED \]' "$log"; then fail "tests of $filter were skipped"; fi
}
