# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every release check: strict mode, so that a command that fails
# fails the check, and says so, also inside a function; a scratch
# directory, removed at exit; fail; named_values and required, which read
# a check's words; and dialogue_tests.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO of $0: $BASH_COMMAND (exit $?)"' ERR
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# Sets the variables that a check's words NAME=VALUE name, each of which
# the check has set before (to its default, or empty); an array takes
# each of its words in turn (launcher=qemu-arm launcher=-L ...).  Any
# other word fails the check.
#   build= version= launcher=()
#   named_values "$@"
named_values() {
    local _word _name
    for _word in "$@"; do
        _name=${_word%%=*}
        if [[ $_word != *=* || ! $_name =~ ^[a-z][a-z0-9_]*$ ]] || ! declare -p "$_name" > /dev/null 2>&1; then
            fail "$0 takes no word $_word"
        fi
        if [[ $(declare -p "$_name") == "declare -a"* ]]; then
            local -n _array=$_name
            _array+=("${_word#*=}")
            unset -n _array
        else
            printf -v "$_name" '%s' "${_word#*=}"
        fi
    done
}

# Fails unless each variable NAME has a value.
#   required NAME...
required() {
    local _name
    for _name in "$@"; do
        [ -n "${!_name:-}" ] || fail "$0 needs $_name=VALUE"
    done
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
