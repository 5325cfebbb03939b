// SPDX-License-Identifier: MIT
// The dialogue on a pseudo-terminal, as a person types it, byte for byte:
// the terminal echoes what is typed, Enter sends a carriage return, and
// every line end the program writes shows as CR LF.
#include "dialogue.hpp"

using namespace absval_test;

namespace {

TEST(Terminal, RunsTheDialogueAsTyped)
{
	const Case cases[] = {
		{"a number and Enter, then Enter at the pause",
		 {{"2.5\n", results("2.500000", "2.500000"), After::Waits}, {"\n", "", After::Ends}}},
		{"empty lines before the number are skipped",
		 {{"\n", "", After::Waits},
		  {"\n", "", After::Waits},
		  {"-3.25\n", results("-3.250000", "3.250000"), After::Waits},
		  {"\n", "", After::Ends}}},
		{"text typed at the pause ends it",
		 {{"16777217\n", results("16777216.000000", "16777216.000000"), After::Waits},
		  {"ok\n", "", After::Ends}}},
		{"text after the number on its line ends without waiting",
		 {{"1e3 and so on\n", results("1000.000000", "1000.000000"), After::Ends}}},
		{"end of file typed before the number", {{end_of_input, results("nan", "nan"), After::Ends}}},
	};
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	for (const Case &c : cases)
		play(c, terminal);
}

} // namespace
