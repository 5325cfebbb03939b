# SPDX-License-Identifier: MIT
# The web page where the dialogue runs in a browser's terminal, made of the
# WebAssembly program; its check drives it in Chromium and Firefox.
absval_package_kind(web
    DESCRIPTION "Web page zip"
    GENERATOR ZIP
    ARCHIVE zip
    SYSTEM WASI
    LINKING dynamic
    TOOLS wasm-opt
    NEEDS node unzip python3 chromium firefox-esr
    DEBIAN_PACKAGES binaryen nodejs unzip python3 chromium firefox-esr)
