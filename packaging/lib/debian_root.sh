#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the clean root of this machine's Debian release that the checks
# which install Debian packages start from, each in a copy of its own
# (debian_root in common.sh): made once for them all.
#   debian_root.sh root=FILE
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
root=''
named_values "$@"
required root
rm -f "$root"
mkdir -p "$(dirname "$root")"
debian_root "$root"
echo "$root: a clean root of Debian $codename"
