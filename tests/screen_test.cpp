// SPDX-License-Identifier: MIT
// The dialogue on a terminal, as its user sees the screen: what the
// program and the terminal draw goes through a terminal emulator, and the
// visible rows and the cursor ("_") are compared.  The same table holds
// for the Linux program on its pseudo-terminal and for the Windows program
// in Wine's console, which draws with escape sequences of its own.  Enter
// is typed as a carriage return, as a keyboard sends it.
#include "dialogue.hpp"
#include "screen.hpp"

using namespace absval_test;

namespace {

struct ScreenStep {
	std::string typed;
	std::string screen; // the whole screen after it
	After after;
};

struct ScreenCase {
	const char *name;
	std::vector<ScreenStep> steps;
};

const std::string asked = " geef de waarde van een reeel getal\n"
			  " _\n";

void play_on_screen(const ScreenCase &c)
{
	if (testing::Test::HasFatalFailure())
		return; // as in play()
	SCOPED_TRACE(c.name);
	Options terminal;
	terminal.console = Console::Terminal;
	Session run(terminal);
	auto shows = [](const std::string &screen) {
		return [&screen](const std::string &output) { return screen_of(output) == screen; };
	};
	ASSERT_EQ(screen_of(run.read_until(shows(asked))), asked);
	ASSERT_TRUE(run.waiting()) << "ended before the number was typed";
	for (const ScreenStep &s : c.steps) {
		run.type(s.typed);
		ASSERT_EQ(screen_of(run.read_until(shows(s.screen))), s.screen)
			<< "after typing " << testing::PrintToString(s.typed);
		if (s.after == After::Waits) {
			ASSERT_TRUE(run.waiting()) << "ended after typing " << testing::PrintToString(s.typed);
		} else {
			ASSERT_EQ(run.finish(), "exit 0");
			ASSERT_EQ(screen_of(run.output()), s.screen) << "drew more after the pause";
			return;
		}
	}
	ADD_FAILURE() << "the case must end with a step after which the program ends";
}

TEST(Screen, ShowsTheDialogueAsTyped)
{
	const ScreenCase cases[] = {
		{"a number and Enter, then Enter at the pause",
		 {{"2.5\r",
		   " geef de waarde van een reeel getal\n"
		   " 2.5\n"
		   " de ingetikte waarde van x is : 2.500000\n"
		   " De absolute waarde is : 2.500000\n"
		   "type enter to continue_\n",
		   After::Waits},
		  {"\r",
		   " geef de waarde van een reeel getal\n"
		   " 2.5\n"
		   " de ingetikte waarde van x is : 2.500000\n"
		   " De absolute waarde is : 2.500000\n"
		   "type enter to continue\n"
		   "_\n",
		   After::Ends}}},
		{"empty lines before the number are skipped",
		 {{"\r",
		   " geef de waarde van een reeel getal\n"
		   "\n"
		   "_\n",
		   After::Waits},
		  {"-3.25\r",
		   " geef de waarde van een reeel getal\n"
		   "\n"
		   "-3.25\n"
		   " de ingetikte waarde van x is : -3.250000\n"
		   " De absolute waarde is : 3.250000\n"
		   "type enter to continue_\n",
		   After::Waits},
		  {"\r",
		   " geef de waarde van een reeel getal\n"
		   "\n"
		   "-3.25\n"
		   " de ingetikte waarde van x is : -3.250000\n"
		   " De absolute waarde is : 3.250000\n"
		   "type enter to continue\n"
		   "_\n",
		   After::Ends}}},
		{"text typed at the pause ends it",
		 {{"16777217\r",
		   " geef de waarde van een reeel getal\n"
		   " 16777217\n"
		   " de ingetikte waarde van x is : 16777216.000000\n"
		   " De absolute waarde is : 16777216.000000\n"
		   "type enter to continue_\n",
		   After::Waits},
		  {"ok\r",
		   " geef de waarde van een reeel getal\n"
		   " 16777217\n"
		   " de ingetikte waarde van x is : 16777216.000000\n"
		   " De absolute waarde is : 16777216.000000\n"
		   "type enter to continueok\n"
		   "_\n",
		   After::Ends}}},
		{"text after the number on its line ends without waiting",
		 {{"1e3 and so on\r",
		   " geef de waarde van een reeel getal\n"
		   " 1e3 and so on\n"
		   " de ingetikte waarde van x is : 1000.000000\n"
		   " De absolute waarde is : 1000.000000\n"
		   "type enter to continue_\n",
		   After::Ends}}},
		{"no number: the pause takes its first two characters",
		 {{"abc\r",
		   " geef de waarde van een reeel getal\n"
		   " abc\n"
		   " de ingetikte waarde van x is : nan\n"
		   " De absolute waarde is : nan\n"
		   "type enter to continue_\n",
		   After::Ends}}},
	};
	if (std::string why = no_terminal(); !why.empty())
		SKIP_TEST_HERE(why);
	for (const ScreenCase &c : cases)
		play_on_screen(c);
}

} // namespace
