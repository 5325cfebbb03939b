# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every release check: strict mode, so that a command that fails
# fails the check, and says so; a scratch directory, removed at exit; and
# fail.
set -euo pipefail
trap 'echo "FAIL: line $LINENO of $0: $BASH_COMMAND (exit $?)"' ERR
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
