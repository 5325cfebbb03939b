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

TEST(Screen, ShowsTheDialogueAsTyped)
{
	const Case cases[] = {
		{"a number and Enter, then Enter at the pause",
		 {{"2.5\n", results("2.500000", "2.500000"), After::Waits}, {"\n", "", After::Ends}}},
		{"empty lines before the number are skipped",
		 {{"\n", "", After::Waits},
		  {"-3.25\n", results("-3.250000", "3.250000"), After::Waits},
		  {"\n", "", After::Ends}}},
		{"text typed at the pause ends it",
		 {{"16777217\n", results("16777216.000000", "16777216.000000"), After::Waits},
		  {"ok\n", "", After::Ends}}},
		{"text after the number on its line ends without waiting",
		 {{"1e3 and so on\n", results("1000.000000", "1000.000000"), After::Ends}}},
		{"no number: the pause takes its first two characters",
		 {{"abc\n", results("nan", "nan"), After::Ends}}},
	};
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	for (const Case &c : cases)
		play(c, screen);
}

} // namespace
