#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes both packages as the README says, in the source tree: the Debian
# package in build/default/, the Windows zip in build/mingw-i686/.
#   packages.sh SOURCE_DIR [cmake] [cpack]
set -euo pipefail
cd "$1"
cmake=${2:-cmake} cpack=${3:-cpack}
"$cmake" --preset default
"$cmake" --build --preset default
"$cpack" --preset deb
"$cmake" --preset mingw-i686
"$cmake" --build --preset mingw-i686
"$cpack" --preset zip
