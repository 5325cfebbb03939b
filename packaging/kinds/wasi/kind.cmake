# SPDX-License-Identifier: MIT
# The tarball of the WebAssembly program, for node or any WASI runtime.
absval_package_kind(wasi
    DESCRIPTION "WASI tarball"
    GENERATOR TGZ
    ARCHIVE tar.gz
    PROGRAM absval/absval.mjs
    SYSTEM WASI
    LINKING dynamic
    TOOLS tar gzip
    NEEDS node python3 lexgrog mandb apropos msgexec
    DEBIAN_PACKAGES tar gzip nodejs python3 man-db gettext)
