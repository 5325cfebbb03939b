# SPDX-License-Identifier: MIT
# The web page, absval-VERSION-web.zip, in one folder: index.html; its
# script, absval.js, which is the WASI calls that the program's hosts share
# (src/wasi/preview1.js), the page's program and the page (web/page.js);
# xterm.js, from npm (web/package-lock.json), whose style sheet stands
# in index.html; the license and the notices (install component web).  The page's program is
# absval.wasm made able to wait for a typed line by binaryen's asyncify,
# and stands in the script as text: a page opened from a file may read no
# other file, and this one opens the same way from a file and from any
# web server.
find_program(ABSVAL_WASM_OPT wasm-opt)
set(xterm ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm)
if(NOT ABSVAL_WASM_OPT)
    set(absval_package_off "its program is made with binaryen's wasm-opt (binaryen)")
    return()
endif()
if(NOT EXISTS ${xterm}/package.json)
    set(absval_package_off "its terminal, xterm.js, is taken from npm: npm ci --prefix web")
    return()
endif()
set(name ${PROJECT_NAME}-${PROJECT_VERSION}-web)
set(absval_package_file ${name}.zip)
set(web ${PROJECT_BINARY_DIR}/web)

# The program, whose one read (fd_read) may return to the page and go on.
set(asyncified ${PROJECT_BINARY_DIR}/absval-asyncify.wasm)
add_custom_command(OUTPUT ${asyncified}
    COMMAND ${ABSVAL_WASM_OPT} -O2 --asyncify --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
        $<TARGET_FILE:absval> -o ${asyncified}
    DEPENDS absval
    COMMENT "Making the page's program, which waits for a line with asyncify" VERBATIM)
set(script_parts ${PROJECT_SOURCE_DIR}/src/wasi/preview1.js ${PROJECT_SOURCE_DIR}/web/page.js)
add_custom_command(OUTPUT ${web}/absval.js
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${asyncified} "-DINPUTS=${script_parts}" -DOUTPUT=${web}/absval.js
        -P ${PROJECT_SOURCE_DIR}/cmake/scripts/page-script.cmake
    DEPENDS ${asyncified} ${script_parts} ${PROJECT_SOURCE_DIR}/cmake/scripts/page-script.cmake
    COMMENT "Writing the page's script" VERBATIM)

# xterm.js as npm has it, less the line that names its source map, which
# is not shipped, and its style sheet; another npm ci configures the
# build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${xterm}/package.json ${xterm}/lib/xterm.js ${xterm}/css/xterm.css ${xterm}/LICENSE)
# Its version and license as web/package-lock.json pins them, which the
# notices and the bills of materials (web/third-party.json) both say.
set(lock ${PROJECT_SOURCE_DIR}/web/package-lock.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lock})
file(READ ${lock} xterm_lock ENCODING UTF-8)
string(JSON xterm_version GET "${xterm_lock}" packages node_modules/@xterm/xterm version)
string(JSON xterm_license GET "${xterm_lock}" packages node_modules/@xterm/xterm license)
string(JSON xterm_integrity GET "${xterm_lock}" packages node_modules/@xterm/xterm integrity)
file(READ ${xterm}/package.json xterm_package)
string(JSON xterm_installed GET "${xterm_package}" version)
if(NOT xterm_installed STREQUAL xterm_version)
    message(FATAL_ERROR "web/node_modules holds xterm.js ${xterm_installed}, and web/package-lock.json pins "
        "${xterm_version}: npm ci --prefix web")
endif()
set(xterm_name "xterm.js, the terminal of the page")
file(CONFIGURE OUTPUT ${web}/third-party.json CONTENT [[
[{"part": "xterm.js", "name": "@xterm_name@", "license": "@xterm_license@", "npm": "@xterm/xterm",
  "version": "@xterm_version@", "integrity": "@xterm_integrity@"}]
]] @ONLY)
file(READ ${xterm}/lib/xterm.js text)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
file(WRITE ${web}/xterm.js "${text}")
file(READ ${xterm}/css/xterm.css XTERM_CSS ENCODING UTF-8)
configure_file(${PROJECT_SOURCE_DIR}/web/index.html.in ${web}/index.html @ONLY)
# What makes the page installable and lets it work offline where it is
# served: its manifest, with the program's icon as the installer draws
# it, and its service worker, which keeps this version's files.
configure_file(${PROJECT_SOURCE_DIR}/web/manifest.webmanifest.in ${web}/manifest.webmanifest @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/web/sw.js.in ${web}/sw.js @ONLY)
find_program(PYTHON3 python3 REQUIRED)
set(icons)
foreach(size 192 512)
    add_custom_command(OUTPUT ${web}/icon-${size}.png
        COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/src/make-icon.py ${web}/icon-${size}.png ${size}
        DEPENDS ${PROJECT_SOURCE_DIR}/src/make-icon.py
        COMMENT "Drawing the page's icon of ${size} pixels" VERBATIM)
    list(APPEND icons ${web}/icon-${size}.png)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${web}/LICENSE.txt COPYONLY)
# The notices: the program's, and xterm.js's license.
file(READ ${xterm}/LICENSE xterm_license_text)
file(WRITE ${web}/xterm-notice [[


========================================================================
]] "${xterm_name}
========================================================================

License: ${xterm_license}
Version: ${xterm_version}, of the npm package @xterm/xterm
In the page: xterm.js, less its last line, which names a source map that
is not shipped, and xterm.css, in index.html
Source: the npm package @xterm/xterm, of version ${xterm_version}, which
holds its source: npm pack @xterm/xterm@${xterm_version}

--- Its license, from the package's LICENSE ---

${xterm_license_text}")
# The program's notices name its license as the WASI tarball ships it;
# the page's folder holds it as LICENSE.txt.
add_custom_command(OUTPUT ${web}/THIRD-PARTY-NOTICES.txt
    COMMAND ${CMAKE_COMMAND} "-DINPUTS=${absval_notices};${web}/xterm-notice" -DOUTPUT=${web}/THIRD-PARTY-NOTICES.txt
        "-DREPLACE=in the file LICENSE beside this;in the file LICENSE.txt beside this"
        -P ${PROJECT_SOURCE_DIR}/cmake/scripts/concatenate.cmake
    DEPENDS ${absval_notices} ${web}/xterm-notice notices
    COMMENT "Writing the page's notices" VERBATIM)
add_custom_target(page ALL DEPENDS ${web}/absval.js ${web}/THIRD-PARTY-NOTICES.txt ${icons})

install(FILES ${web}/index.html ${web}/absval.js ${web}/xterm.js ${web}/LICENSE.txt
        ${web}/THIRD-PARTY-NOTICES.txt ${web}/manifest.webmanifest ${web}/sw.js ${icons}
    DESTINATION . COMPONENT web EXCLUDE_FROM_ALL)
set(CPACK_ABSVAL_WEB_NAME ${name})
