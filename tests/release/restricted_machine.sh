#!/bin/bash
# SPDX-License-Identifier: MIT
# The tests on a build machine as distributions have them: without a
# pseudo-terminal (a chroot with no /dev/pts), the terminal tests report
# themselves skipped with the reason, and the others pass; with a library
# preloaded (faketime), the manual page test passes.
#   restricted_machine.sh tests=TEST_BINARY program=FILE manual_script=FILE man=MAN mandoc=MANDOC page=FILE
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
tests='' program='' manual_script='' man='' mandoc='' page=''
named_values "$@"
required tests program manual_script man mandoc page

echo "== no pseudo-terminal"
# A mount namespace of its own, as root or as a user mapped to root, in
# which /dev/pts is an empty directory.
namespace=(unshare --mount)
[ "$(id -u)" = 0 ] || namespace=(unshare --user --map-root-user --mount)
"${namespace[@]}" sh -c 'mount -t tmpfs none /dev/pts && exec "$@"' sh \
    "$tests" --program="$program" --gtest_filter='Terminal.*:Screen.*:Dialogue.MessagesAreExactToTheByte' \
    > "$scratch/no-pty.log" 2>&1 || { cat "$scratch/no-pty.log"; fail "the tests fail without a pseudo-terminal"; }
cat "$scratch/no-pty.log"
"$tests" --gtest_filter='Terminal.*:Screen.*' --gtest_list_tests | grep -c '^  ' > "$scratch/count" || true
count=$(cat "$scratch/count")
[ "$count" -gt 0 ] || fail "the test binary has no Terminal or Screen tests"
# Each is reported as it ends and again in the summary.
skipped=$(sed -nE 's/^\[  SKIPPED \] ((Terminal|Screen)\.[^ ]*).*/\1/p' "$scratch/no-pty.log" | sort -u | wc -l)
[ "$skipped" = "$count" ] || fail "$skipped of the $count Terminal and Screen tests are reported skipped"
reasons=$(grep -c "^no pseudo-terminal: " "$scratch/no-pty.log") || true
[ "$reasons" = "$count" ] || fail "$reasons reasons given for $count skips"
grep -qx "\[  PASSED  \] 1 test." "$scratch/no-pty.log" || fail "the test over pipes did not pass"

echo "== with faketime preloaded"
# A day ahead, so that the page's date is never in the future, which
# mandoc warns of.
faketime -f +1d cmake -DMAN="$man" -DMANDOC="$mandoc" -DFILE="$page" -P "$manual_script"
