# SPDX-License-Identifier: MIT
# The programs that absval is built as, one entry each: how the tests build
# and run it on this machine, and what the release makes of it.
# tests/CMakeLists.txt and tests/release/ go through this table; a new
# target is an entry here, its toolchain file and its presets.
#
#   TOOLCHAIN     its file in cmake/toolchains/; that file's
#                 CMAKE_CROSSCOMPILING_EMULATOR runs the program here.  No
#                 toolchain: built with this build's compiler.  The target
#                 named native is the program of the build at hand.
#   PRESET        the configure preset that builds it, for the tests and
#                 the release
#   TOOLS         programs its tests need beyond its compiler, objdump and
#                 emulator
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
#   INSTRUCTIONS  how the plain C yardstick of the instruction count is
#                 linked, dynamic or static-pie, for a program that runs
#                 here as it is
#   PACKAGES      the package presets that package its release build; the
#                 release check of each is named after it (deb-arm64:
#                 release.deb_arm64), and its script after the word before
#                 the first "-" (tests/release/deb.sh)
include(${CMAKE_CURRENT_LIST_DIR}/modules/targets.cmake)

set(libc_only c_library_only "^(libc\\.so\\.[0-9]+|ld-linux-[a-z0-9_-]+\\.so\\.[0-9]+)$")
set(no_library nothing "^$")
set(arm64_hint "qemu-aarch64 finds the arm64 C library through multiarch: libc6:arm64 (dpkg --add-architecture arm64)")
# What the 32-bit and the 64-bit Windows programs share.
set(windows_common
    TOOLS wineserver groff
    LAUNCHER_ENV WINEPREFIX=<dir>/wineprefix WINEDEBUG=-all
    FIXTURE wineserver
    TIME_SCALE 3
    # Wine now and then ends a start without running the program: about
    # once in some thousand starts, under load, for the 64-bit program.
    TEST_ARGS --random-cases=300 --restart-silent-starts
    LEAVE_OUT
        Terminal.* "a Windows console is no pseudo-terminal"
        Hostile.FileSizeLimit* "Windows has no file size limit signal"
        Hostile.TenMegabytesOfFractionDigits "mingw-w64's scanf reads a fraction in quadratic time"
    IMPORTS system_dlls_only "^(KERNEL32|msvcrt)\\.dll$"
    # mingw's own printf and scanf, not the C runtime's, whose "1.#QNAN0"
    # is not the dialogue's "nan".  The runtime's own error reports
    # (_matherr, __report_error) write to stderr with the C runtime's
    # fprintf and vfprintf, which no text of the dialogue goes through.
    FORBIDDEN_SYMBOLS "^_*v?(printf|scanf)$")

absval_target(native
    PRESET default
    IMPORTS ${libc_only}
    INSTRUCTIONS dynamic
    PACKAGES deb)

absval_target(windows
    TOOLCHAIN mingw-i686.cmake
    PRESET mingw-i686
    HINT "32-bit Windows programs need wine32:i386 (dpkg --add-architecture i386)"
    ${windows_common}
    PACKAGES zip msi)

absval_target(win64
    TOOLCHAIN mingw-x86_64.cmake
    PRESET mingw-x86_64
    HINT "64-bit Windows programs need wine64"
    ${windows_common}
    PACKAGES zip-win64 msi-win64)

absval_target(arm64
    TOOLCHAIN aarch64-linux-gnu.cmake
    PRESET arm64
    HINT ${arm64_hint}
    TIME_SCALE 3
    IMPORTS ${libc_only}
    PACKAGES deb-arm64)

# Static programs, for every Linux distribution, also those whose C
# library is older than Debian's or another one.
absval_target(static_x86_64
    PRESET static-x86_64
    IMPORTS ${no_library}
    INSTRUCTIONS static-pie
    PACKAGES static-x86_64 rpm-x86_64)

absval_target(static_aarch64
    TOOLCHAIN aarch64-linux-gnu.cmake
    PRESET static-aarch64
    HINT ${arm64_hint}
    TIME_SCALE 3
    IMPORTS ${no_library}
    PACKAGES static-aarch64 rpm-aarch64)
