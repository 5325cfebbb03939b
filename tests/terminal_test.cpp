// SPDX-License-Identifier: MIT
// The dialogue on a pseudo-terminal, as a person types it, byte for byte:
// the terminal echoes what is typed, Enter sends a carriage return, and
// every line end the program writes shows as CR LF.
#include "dialogue.hpp"

using namespace absval_test;

namespace {

TEST(Terminal, RunsTheDialogueAsTyped)
{
	// The end-of-file key is the Linux terminal's: a Windows console
	// has another, so the screen's table leaves it out.
	const Case end_of_file = {"end of file typed before the number",
				  {{end_of_input, results("nan", "nan"), After::Ends}}};
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	for (const Case &c : typed_at_a_terminal)
		play(c, terminal);
	play(end_of_file, terminal);
}

} // namespace
