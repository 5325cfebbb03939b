# SPDX-License-Identifier: MIT
# The code of others that a program of absval may carry: what the linker
# takes from a static library or a start-up file of the build machine's
# Debian packages.  A build that links such code (the static Linux
# programs, the Windows programs) reads its link map, finds the package
# of each file it took (dpkg-query), and writes THIRD-PARTY-NOTICES from
# the part of this table that the file belongs to; a file that belongs to
# no part fails the build.  Read by cmake/scripts/third-party-notices.cmake.
#
#   NAME        what the notices call it
#   PACKAGES    regular expressions: the Debian packages whose files are
#               this part
#   FILES       a regular expression: which files of those packages (all
#               where not given)
#   LICENSE     its license, an SPDX expression: also the RPM's License
#   NOTICES     which lines of the package's copyright file, the notices
#               that its license asks to be reproduced with a binary:
#                 WHOLE                  the whole file
#                 SECTIONS FROM TO ...   each run of lines from one that
#                                        matches FROM to one that matches TO
#                 PARAGRAPHS FILES       the paragraphs of a
#                                        machine-readable copyright file
#                                        whose Files match FILES, and the
#                                        licenses they name: one that
#                                        names a directory (dir/*), or a
#                                        file whose name a linked archive
#                                        member bears
#   TEXTS       license texts reproduced whole, from
#               /usr/share/common-licenses
#   SOURCE      where its corresponding source is; <source> and <version>
#               are its Debian source package's name and version (a
#               cross compiler's has a numbering of its own, not GCC's)
#   TERMS       a paragraph more, on what its license lets the user do

absval_part(glibc
    NAME "GNU C Library"
    PACKAGES "^libc6-dev$"
    LICENSE LGPL-2.1-or-later
    NOTICES WHOLE
    TEXTS LGPL-2.1
    SOURCE "<source>-<version>.tar.gz, beside this download: the Debian source package <source>, of version <version>, as Debian built it, with Debian's patches already applied and its debian/ folder beside; the same files as in Debian's package glibc-source of that version. It is not GNU's release tarball, whose checksum and signature are not its own, and its README says more."
    TERMS "The GNU Lesser General Public License lets you change the C library and link absval with your version of it. absval's whole source, absval-@PROJECT_VERSION@.tar.gz, is beside this download under the MIT License; its BUILDING.md says how to link the program with a C library of your own.")

absval_part(libgcc
    NAME "GCC runtime library (libgcc)"
    PACKAGES "^libgcc-[0-9]+-dev(-[a-z0-9]+-cross)?$" "^gcc-mingw-w64-[a-z0-9-]+-(win32|posix)$"
    FILES "/(libgcc(_eh)?\\.a|crt(begin|end)[ST]?\\.o)$"
    LICENSE "GPL-3.0-or-later WITH GCC-exception-3.1"
    NOTICES SECTIONS
        "^The following runtime libraries are licensed" "^ - libvtv$"
        "^GCC RUNTIME LIBRARY EXCEPTION$" "requirements of the license of GCC\\.$"
    TEXTS GPL-3
    SOURCE "the Debian source package <source>, of version <version>, from Debian's archive: apt-get source <source>=<version> (Debian's snapshot archive keeps every version)")

absval_part(mingw-w64
    NAME "mingw-w64 runtime"
    PACKAGES "^mingw-w64-(i686|x86-64)-dev$"
    FILES "/(crt[0-9a-z]*\\.o|lib(mingw32|mingwex|moldname|msvcrt|kernel32|advapi32|shell32|user32)\\.a)$"
    LICENSE "ZPL-2.1"
    NOTICES PARAGRAPHS "^(\\*|mingw-w64-crt/.*)$"
    SOURCE "the Debian source package <source>, of version <version>, from Debian's archive: apt-get source <source>=<version> (Debian's snapshot archive keeps every version)")

absval_part(wasi-libc
    NAME "wasi-libc, the WASI C library (musl, cloudlibc and dlmalloc)"
    PACKAGES "^wasi-libc$"
    LICENSE "MIT AND BSD-2-Clause AND CC0-1.0"
    # musl's own, and none of the other processors' files
    NOTICES PARAGRAPHS "^(\\*|libc-bottom-half/.*|libc-top-half/musl/(\\*|src/[^*]+))$"
    SOURCE "the Debian source package <source>, of version <version>, from Debian's archive: apt-get source <source>=<version> (Debian's snapshot archive keeps every version)")

absval_part(compiler-rt
    NAME "LLVM's compiler run-time library (compiler-rt builtins)"
    PACKAGES "^libclang-rt-[0-9]+-dev-wasm32$"
    FILES "/libclang_rt\\.builtins-wasm32\\.a$"
    LICENSE "Apache-2.0 WITH LLVM-exception"
    NOTICES SECTIONS "^Files: \\*$" "^ Software\\.$"
    SOURCE "the Debian source package <source>, of version <version>, from Debian's archive: apt-get source <source>=<version> (Debian's snapshot archive keeps every version)"
    TERMS "Under the LLVM exception, the portions of it that compiling absval embedded in the program may be redistributed without the conditions of sections 4(a), 4(b) and 4(d) of the Apache License; its notice is here all the same.")
