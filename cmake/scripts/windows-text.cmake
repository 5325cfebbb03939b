# SPDX-License-Identifier: MIT
# absval_write_windows_text(FILE TEXT): writes TEXT to FILE as a text for
# Windows: CR LF line ends, and, where it holds a character beyond ASCII,
# a UTF-8 byte order mark, by which Notepad before Windows 10 version 1903
# knows UTF-8 from the ANSI code page ("reëel", "één").
function(absval_write_windows_text file text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(REGEX MATCH "[^\t\r\n -~]" beyond_ascii "${text}")
    if(beyond_ascii)
        string(ASCII 239 187 191 bom)
        string(PREPEND text "${bom}")
    endif()
    file(WRITE ${file} "${text}")
endfunction()
