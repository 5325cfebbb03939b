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

// What the user does, what the program then writes, and whether it then
// waits for more or has ended.  No typed text means: input ends.  "\n" is
// Enter, in what is typed and in what is shown.
struct Step {
	std::optional<std::string> typed;
	std::string shown;
	After after;
};

struct Case {
	const char *name;
	std::vector<Step> steps;
};

// A name for a test of a table's row, from the row's text, as GoogleTest
// takes one (letters, digits and "_"): every other character divides
// words, and where signs are spelled, "-", "+", "." and blanks are words
// of their own, so that "-0" and "0", or ".5" and "5.", stay apart.  It
// serves rows whose long runs are of letters or digits.
inline std::string row_name(std::string_view text, bool spell_signs = false)
{
	std::string name;
	auto divide = [&name] {
		if (!name.empty() && name.back() != '_')
			name += '_';
	};
	for (std::size_t i = 0; i < text.size(); ++i) {
		char c = text[i];
		// A long run of one character is counted: "0_times_100".
		std::size_t run = text.find_first_not_of(c, i);
		run = (run == std::string_view::npos ? text.size() : run) - i;
		if (run > 8) {
			divide();
			name += std::string(1, c) + "_times_" + std::to_string(run);
			divide();
			i += run - 1;
			continue;
		}
		const char *word = nullptr;
		if (spell_signs)
			word = c == '-' ? "minus" : c == '+' ? "plus" : c == '.' ? "point" : c == ' ' || c == '\t' ? "blank" : nullptr;
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
			name += c;
		} else {
			divide();
			if (word != nullptr) {
				name += word;
				divide();
			}
		}
	}
	while (!name.empty() && name.back() == '_')
		name.pop_back();
	return name;
}

// A table of cases, each a test of its own named by its case.
inline std::string case_name(const testing::TestParamInfo<Case> &row) { return row_name(row.param.name); }
inline void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

inline const std::optional<std::string> end_of_input;

// The dialogue as a person types it at a terminal: one table that the
// terminal's bytes and the screen both play.
inline const Case typed_at_a_terminal[] = {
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
	{"no number: the pause takes its first two characters",
	 {{"abc\n", results("nan", "nan"), After::Ends}}},
};

// How the user sees the console: what the program is given as its
// console, and what is compared of the bytes it writes (`seen`) with what
// the case expects of the transcript, the text written with Enter as "\n"
// and, on a terminal, what the terminal echoes of the typing (`expected`).
struct View {
	Console console;
	std::string (*seen)(std::string_view bytes);
	std::string (*expected)(std::string_view transcript);
	bool bytes = true; // compared byte for byte: a wrong byte shows at once
};

inline std::string as_written(std::string_view bytes) { return std::string(bytes); }
inline std::string over_pipes(std::string_view transcript) { return with_line_ends(transcript); }
inline std::string on_a_terminal(std::string_view transcript) { return with_line_ends(transcript, "\r\n"); }

inline const View pipes{Console::Pipes, as_written, over_pipes};
// The terminal echoes what is typed and writes every line end as CR LF.
inline const View terminal{Console::Terminal, as_written, on_a_terminal};

// Starts the program, checks that the prompt shows and it waits, then plays
// the steps, comparing what the view sees after each.
inline void play(const Case &c, const View &view = pipes, Options options = {})
{
	// After a case has failed, the rest of its table would each wait out
	// a timeout: the first failure shows the fault.
	if (testing::Test::HasFatalFailure())
		return;
	SCOPED_TRACE(c.name);
	options.console = view.console;
	Session run(options);
	// Reads until the view sees `expected`, or, byte for byte, cannot.
	auto shows = [&](const std::string &expected) {
		return view.seen(run.read_until([&](const std::string &output) {
			if (view.bytes)
				return output.size() >= expected.size() || expected.compare(0, output.size(), output) != 0;
			return view.seen(output) == expected;
		}));
	};
	std::string transcript = prompt;
	std::string expected = view.expected(transcript);
	ASSERT_EQ(shows(expected), expected) << run.timed_out();
	ASSERT_TRUE(run.waiting()) << "ended before the number was typed";
	for (const Step &s : c.steps) {
		if (s.typed) {
			run.type(*s.typed);
			if (view.console == Console::Terminal)
				transcript += *s.typed;
		} else {
			run.end_input();
		}
		transcript += s.shown;
		expected = view.expected(transcript);
		ASSERT_EQ(shows(expected), expected)
			<< "after typing " << testing::PrintToString(s.typed) << "; " << run.timed_out();
		if (s.after == After::Waits) {
			ASSERT_TRUE(run.waiting()) << "ended after typing " << testing::PrintToString(s.typed);
		} else {
			ASSERT_EQ(run.finish(), "exit 0");
			ASSERT_EQ(view.seen(run.output()), expected) << "wrote more after the pause";
			return;
		}
	}
	ADD_FAILURE() << "the case must end with a step after which the program ends";
}

} // namespace absval_test
