// SPDX-License-Identifier: MIT
// The dialogue on a pseudo-terminal, as a person types it, byte for byte:
// the terminal echoes what is typed, Enter sends a carriage return, and
// every line end the program writes shows as CR LF.
#include "dialogue.hpp"

using namespace absval_test;

namespace {

// The table that the screen plays too, and a row of the terminal's own:
// the end-of-file key is the Linux terminal's, and a Windows console has
// another.
std::vector<Case> typed_here()
{
	std::vector<Case> cases(std::begin(typed_at_a_terminal), std::end(typed_at_a_terminal));
	cases.push_back({"end of file typed before the number", {{end_of_input, results("nan", "nan"), After::Ends}}});
	return cases;
}

class Terminal : public testing::TestWithParam<Case> {};

TEST_P(Terminal, RunsTheDialogueAsTyped)
{
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	play(GetParam(), terminal);
}

// A terminal left non-blocking by a program before: a number typed goes
// to the program, not to the shell after it.
TEST_P(Terminal, RunsTheDialogueOnANonBlockingTerminal)
{
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	Options options;
	options.nonblocking_input = true;
	play(GetParam(), terminal, options);
}

INSTANTIATE_TEST_SUITE_P(, Terminal, testing::ValuesIn(typed_here()), case_name);

} // namespace
