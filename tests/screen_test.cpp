// SPDX-License-Identifier: MIT
// The dialogue on a terminal, as its user sees the screen: what the
// program and the terminal draw goes through a terminal emulator, and the
// visible rows and the cursor ("_") are compared with the transcript as
// plain text would stand on the screen.  The same table holds for the
// Linux program on its pseudo-terminal and for the Windows program in
// Wine's console, which draws with escape sequences of its own.
#include "dialogue.hpp"
#include "screen.hpp"

using namespace absval_test;

namespace {

// The rows that the transcript fills, written from the top left: each
// without trailing blanks, the cursor where the text ends.
std::string drawn(std::string_view transcript)
{
	std::string shown, row;
	auto end_row = [&](bool cursor) {
		std::size_t column = row.size();
		row.erase(row.find_last_not_of(' ') + 1);
		if (cursor) {
			row.resize(column, ' ');
			row += '_';
		}
		shown += row + "\n";
		row.clear();
	};
	for (char c : transcript) {
		if (c == '\n')
			end_row(false);
		else
			row += c;
	}
	end_row(true);
	return shown;
}

const View screen{Console::Terminal, screen_of, drawn, false};

class Screen : public testing::TestWithParam<Case> {};

TEST_P(Screen, ShowsTheDialogueAsTyped)
{
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	play(GetParam(), screen);
}

INSTANTIATE_TEST_SUITE_P(, Screen, testing::ValuesIn(typed_at_a_terminal), case_name);

} // namespace
