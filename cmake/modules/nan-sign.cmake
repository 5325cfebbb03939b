# SPDX-License-Identifier: MIT
# What a program of absval shows for the input "-nan": a NaN keeps its
# sign from the input to the output, or loses it where the C library
# reads it, where the processor widens the float to a double for printf,
# or where the C library prints it.  Which of these holds depends on the
# processor and the C library, not on the system, and this is the one
# place that says it for each: the manual states its build's, and the
# tests hold each target's program to it, so that a row that is wrong
# for a target fails its tests.  A new kind of target adds its row.

# Sets <out> to what a program for <system> on <processor> shows for
# "-nan": "-nan" or "nan".
function(absval_negative_nan system processor out)
    if(system STREQUAL "Windows")
        set(shows nan)  # mingw-w64's printf prints a NaN without its sign
    elseif(system STREQUAL "WASI")
        set(shows nan)  # wasi-libc's scanf, musl's, reads "-nan" as a NaN without its sign
    elseif(processor MATCHES "^riscv")
        set(shows nan)  # RISC-V's float-to-double conversion makes a NaN positive
    else()
        set(shows -nan) # the C library reads and prints the sign (glibc does), and the processor keeps it
    endif()
    set(${out} ${shows} PARENT_SCOPE)
endfunction()
