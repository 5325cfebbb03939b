# SPDX-License-Identifier: MIT
# The tarball of a WASI build, absval-VERSION-wasm32-wasi.tar.gz: the
# program, absval.wasm, the runner that starts it under node, absval.mjs,
# the manual page and the documents side by side in one top directory
# (install component wasi).  The module is no program of the system, and
# is not marked executable.
set(name ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-wasi)
set(absval_package_file ${name}.tar.gz)
install(FILES $<TARGET_FILE:absval> ${absval_runner} ${absval_manual} README.md CHANGELOG.md LICENSE
        ${absval_notices}
    DESTINATION . COMPONENT wasi EXCLUDE_FROM_ALL)
foreach(lang IN LISTS absval_languages)
    install(FILES ${absval_manual_${lang}} DESTINATION ${lang} COMPONENT wasi EXCLUDE_FROM_ALL)
endforeach()
set(CPACK_ABSVAL_WASI_NAME ${name})
