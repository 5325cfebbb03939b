// SPDX-License-Identifier: MIT
// What a terminal shows of the bytes a program wrote to it, as text: the
// bytes go through a terminal emulator (libvterm), so escape sequences
// are drawn, not compared.
#pragma once

#include <string>
#include <string_view>

namespace absval_test {

// The visible rows of a terminal of terminal_rows by terminal_columns
// after `bytes`, one line each without trailing blanks, with "_" at the
// cursor; rows below the last text and the cursor are left out.
std::string screen_of(std::string_view bytes);

} // namespace absval_test
