// SPDX-License-Identifier: MIT
// The dialogue as a user sees it, stated independently of the program, and
// a runner for tables of typed steps.
#pragma once

#include "driver.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Ends a test that cannot run here: skipped, with the reason, or failed
// where every test must run.
#define SKIP_TEST_HERE(reason)                                           \
	do {                                                             \
		if (::absval_test::target().require_all)                 \
			FAIL() << "cannot run here (--require-all): " << (reason); \
		GTEST_SKIP() << (reason);                                \
	} while (0)

namespace absval_test {

inline const std::string prompt = " geef de waarde van een reeel getal \n ";

// The two result messages and the pause message, for the numbers as shown.
inline std::string results(const std::string &echo, const std::string &absolute)
{
	return " de ingetikte waarde van x is : " + echo + " \n" +
	       " De absolute waarde is : " + absolute + " \n" + "type enter to continue";
}

enum class After { Waits, Ends };

// What the user does, what appears after it, and whether the program then
// waits for more or has ended.  No typed text means: input ends.  Over
// pipes "\n" is Enter, which the Windows program gets as CR LF.
struct Step {
	std::optional<std::string> typed;
	std::string shown;
	After after;
};

struct Case {
	const char *name;
	std::vector<Step> steps;
};

inline const std::optional<std::string> end_of_input;

// Starts the program, checks that the prompt shows and it waits, then plays
// the steps; `screen` turns the expected text into what the console shows.
inline void play(const Case &c, const Options &options = {},
		 std::string (*screen)(std::string_view) = with_line_ends)
{
	// After a case has failed, the rest of its table would each wait out
	// a timeout: the first failure shows the fault.
	if (testing::Test::HasFatalFailure())
		return;
	SCOPED_TRACE(c.name);
	Session run(options);
	std::string expected = screen(prompt);
	ASSERT_EQ(run.read_until(expected), expected);
	ASSERT_TRUE(run.waiting()) << "ended before the number was typed";
	for (const Step &s : c.steps) {
		if (s.typed)
			run.type(*s.typed);
		else
			run.end_input();
		expected += screen(s.shown);
		ASSERT_EQ(run.read_until(expected), expected);
		if (s.after == After::Waits) {
			ASSERT_TRUE(run.waiting()) << "ended after typing " << testing::PrintToString(s.typed);
		} else {
			ASSERT_EQ(run.finish(), "exit 0");
			ASSERT_EQ(run.output(), expected) << "wrote more after the pause";
			return;
		}
	}
	ADD_FAILURE() << "the case must end with a step after which the program ends";
}

} // namespace absval_test
