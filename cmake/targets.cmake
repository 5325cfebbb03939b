# SPDX-License-Identifier: MIT
# The programs that absval is built as, one entry each, and the kinds of
# package the release makes of them (each kind is a folder of
# packaging/kinds/).
# A target's name is also the name of its configure and build presets, its
# tests' prefix (native: none) and, with a kind after it, of its package
# presets and their release checks (win32-zip: release.win32-zip).  Its
# preset sets ABSVAL_TARGET to its name, and its build then takes its
# linking, its packages and the facts of its checks from here.
# cmake/target-presets.json is written from this table:
#   cmake -P cmake/scripts/target-presets.cmake
# and a configure fails while the two disagree.  HACKING.md's "Where to
# change what" says what else a new target needs.
#
# A target:
#   DESCRIPTION   what it is, shown by `cmake --list-presets`
#   TOOLCHAIN     its file in cmake/toolchains/; that file's
#                 CMAKE_CROSSCOMPILING_EMULATOR runs the program here.  No
#                 toolchain: built with this build's compiler.  The target
#                 named native is the program of the build at hand.
#   LINKING       dynamic (the default), static-pie, or static where the C
#                 library has no static-pie start file (rcrt1.o)
#   TOOLS         programs its tests need beyond its compiler, objdump and
#                 emulator
#   DEBIAN_PACKAGES  the Debian packages that its build and tests need
#                 beyond the native build's: its compilers, its emulator,
#                 the libraries it links or runs with there
#                 (tools/debian-packages.sh installs them)
#   LAUNCHER_ENV  NAME=value put in the emulator's environment; <dir> is a
#                 directory of the target's own in the tests' build tree
#   FIXTURE       tests/<FIXTURE>.cmake, run with ACTION=start before the
#                 target's tests and ACTION=stop after them
#   HINT          what to install where the emulator cannot start the program
#   TIME_SCALE    its tests' timeouts multiplied by this
#   TEST_ARGS     further words for the test binary
#   LEAVE_OUT     pairs: a GoogleTest filter of tests that cannot hold for
#                 the target, and why
#   IMPORTS       a test name and the pattern that every library or DLL
#                 the program imports must match
#   FORBIDDEN_SYMBOLS  a pattern that no symbol it imports may match
#   PACKAGES      the kinds of package the release makes of it, folders of
#                 packaging/kinds/; none: the target is tested only
#   ROLES         what a release check takes it for, beyond its own
#                 packages: distribution_flags, a target of its system
#                 whose suite the sanitized test binary of a distribution's
#                 build runs under its emulator (one of each system that
#                 has an emulator); authenticode, the Windows target whose
#                 packages are signed with a certificate of the check's
#                 own, and checked again so (one)
include(${CMAKE_CURRENT_LIST_DIR}/modules/target-facts.cmake)
absval_read_package_kinds(${CMAKE_CURRENT_LIST_DIR}/../packaging/kinds)
absval_read_channels(${CMAKE_CURRENT_LIST_DIR}/../packaging/channels)

set(libc_only c_library_only "^(libc\\.so\\.[0-9]+|ld-linux-[a-z0-9_-]+\\.so\\.[0-9]+)$")
set(no_library nothing "^$")
set(arm64_hint "qemu-aarch64 finds the arm64 C library through multiarch: libc6:arm64 (dpkg --add-architecture arm64)")
# What the 32-bit and the 64-bit Windows programs share.
set(windows_common
    TOOLS wineserver groff
    LAUNCHER_ENV WINEPREFIX=<dir>/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
    FIXTURE wineserver
    TIME_SCALE 3
    # Wine now and then ends a start without running the program, rarely,
    # under load, for the 64-bit program: such a start is made once more.
    TEST_ARGS --random-cases=300 --restart-silent-starts
    LEAVE_OUT
        Terminal.* "a Windows console is no pseudo-terminal"
        Hostile.FileSizeLimit* "Windows has no file size limit signal"
        Hostile.MemoryLimit* "Wine needs more address space than the limit to start"
    IMPORTS system_dlls_only "^(KERNEL32|msvcrt)\\.dll$"
    # mingw's own printf and scanf, not the C runtime's, whose "1.#QNAN0"
    # is not the dialogue's "nan".  The runtime's own error reports
    # (_matherr, __report_error) write to stderr with the C runtime's
    # fprintf and vfprintf, which no text of the dialogue goes through.
    FORBIDDEN_SYMBOLS "^_*v?(printf|scanf)$")
set(emulator_needs_memory Hostile.MemoryLimit* "the emulator needs more address space than the limit to start")
# What the static programs under qemu share.
set(static_emulated
    TIME_SCALE 3
    LEAVE_OUT ${emulator_needs_memory}
    IMPORTS ${no_library})

absval_target(native
    DESCRIPTION "This machine's program, linked with its C library"
    IMPORTS ${libc_only}
    PACKAGES deb)

absval_target(win32
    DESCRIPTION "32-bit Windows console program, cross-built with mingw-w64"
    TOOLCHAIN mingw-i686.cmake
    HINT "32-bit Windows programs need wine32:i386 (dpkg --add-architecture i386)"
    DEBIAN_PACKAGES g++-mingw-w64-i686 wine wine32:i386
    ${windows_common}
    PACKAGES zip msi
    ROLES distribution_flags)

absval_target(win64
    DESCRIPTION "64-bit Windows console program, cross-built with mingw-w64"
    TOOLCHAIN mingw-x86_64.cmake
    HINT "64-bit Windows programs need wine64"
    DEBIAN_PACKAGES g++-mingw-w64-x86-64 wine wine64
    ${windows_common}
    PACKAGES zip msi
    ROLES authenticode)

absval_target(debian-arm64
    DESCRIPTION "64-bit ARM program for Debian, cross-built with Debian's aarch64-linux-gnu compiler"
    TOOLCHAIN aarch64-linux-gnu.cmake
    HINT ${arm64_hint}
    DEBIAN_PACKAGES g++-aarch64-linux-gnu qemu-user libc6:arm64
    TIME_SCALE 3
    # The numbers are read and written by the C library: the same one on
    # the same processor as linux-arm64's, whose differential test runs.
    LEAVE_OUT Differential.* "its C library and processor are linux-arm64's, whose differential test runs"
        ${emulator_needs_memory}
    IMPORTS ${libc_only}
    PACKAGES deb
    ROLES distribution_flags)

# Static programs, for every Linux distribution, also those whose C
# library is older than Debian's or another one.
absval_target(linux-amd64
    DESCRIPTION "Static x86-64 Linux program, for any distribution"
    LINKING static-pie
    LEAVE_OUT Differential.* "its C library and processor are the native program's, whose differential test runs"
    IMPORTS ${no_library}
    PACKAGES tarball rpm arch)

absval_target(linux-arm64
    DESCRIPTION "Static 64-bit ARM Linux program, for any distribution, cross-built"
    TOOLCHAIN aarch64-linux-gnu.cmake
    LINKING static-pie
    HINT "qemu-user runs the static program without a library"
    # The multiarch C library, whose source ships (BUILDING.md).
    DEBIAN_PACKAGES g++-aarch64-linux-gnu qemu-user libc6-dev:arm64
    ${static_emulated}
    PACKAGES tarball rpm arch)

# Debian's glibc for armhf has no static-pie start file.
absval_target(linux-armhf
    DESCRIPTION "Static 32-bit ARM (ARMv7, hard-float) Linux program, for any distribution, cross-built"
    TOOLCHAIN arm-linux-gnueabihf.cmake
    LINKING static
    HINT "qemu-user runs the static program without a library"
    DEBIAN_PACKAGES g++-arm-linux-gnueabihf qemu-user libc6-dev:armhf
    ${static_emulated}
    PACKAGES tarball)

# Big-endian, and tested only: every number of the suite on a machine
# whose bytes are the other way round.
absval_target(s390x
    DESCRIPTION "Static 64-bit IBM Z Linux program, big-endian, cross-built, for the tests"
    TOOLCHAIN s390x-linux-gnu.cmake
    LINKING static
    HINT "qemu-user runs the static program without a library"
    DEBIAN_PACKAGES g++-s390x-linux-gnu qemu-user
    ${static_emulated})

# A WebAssembly program for any WASI (preview 1) runtime, started here and
# by its users with node and its runner, absval.mjs.
absval_target(wasm32-wasi
    DESCRIPTION "WebAssembly program (WASI preview 1), run with node or any WASI runtime"
    TOOLCHAIN wasm32-wasi.cmake
    HINT "node runs the WebAssembly program (nodejs)"
    DEBIAN_PACKAGES clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
        libclang-rt-14-dev-wasm32 nodejs
    # Each dialogue starts node, a tenth of a second.
    TIME_SCALE 3
    TEST_ARGS --random-cases=300
    LEAVE_OUT ${emulator_needs_memory}
    PACKAGES wasi web
    ROLES distribution_flags)
