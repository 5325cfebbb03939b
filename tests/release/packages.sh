#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the packages of a source tree as the README's commands do, each
# configure preset in a build directory of its own under OUT_DIR: the
# Debian package, and the source tarball where the tree is a git clone, in
# OUT_DIR/default; the arm64 Debian package in OUT_DIR/arm64; the Windows
# zip in OUT_DIR/mingw-i686.
#   packages.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source=$1 out=$2
package() { # configure preset, CPack generator
    cmake -S "$source" --preset "$1" -B "$out/$1"
    cmake --build "$out/$1" -j "$(nproc)"
    (cd "$out/$1" && cpack -G "$2")
}
package default DEB
if [ -e "$source/.git" ]; then
    cmake --build "$out/default" --target dist
fi
package arm64 DEB
package mingw-i686 ZIP
