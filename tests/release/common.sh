# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every release check: strict mode, so that a command that fails
# fails the check; a scratch directory, removed at exit; and fail.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
