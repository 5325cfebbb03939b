# SPDX-License-Identifier: MIT
# The WASI platform, for cmake/toolchains/wasm32-wasi.cmake: a program is
# one static WebAssembly module.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
