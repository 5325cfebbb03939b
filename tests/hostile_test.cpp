// SPDX-License-Identifier: MIT
// Input and output that a careless program would hang, crash or fail on.
// Each run ends with status 0 within seconds.
#include "dialogue.hpp"

#include <random>

using namespace absval_test;

namespace {

std::string random_bytes(std::size_t n)
{
	std::mt19937 rng(7);
	std::string s(n, '\0');
	for (char &c : s)
		c = static_cast<char>(rng() & 0xff);
	return s;
}

// What a row types: a text, or a run of one character and then a text.
// The run is made when its row is typed, not in the table: every test
// process builds the table, and would make ten megabytes for each test of
// the suite.
struct Typed {
	Typed(const char *all) : text(all) {}
	Typed(std::string all) : text(std::move(all)) {}
	Typed(std::size_t length, char of, std::string then) : run(length), repeated(of), text(std::move(then)) {}
	std::string bytes() const { return std::string(run, repeated) + text; }

	std::size_t run = 0;
	char repeated = 0;
	std::string text;
};

struct Hostile {
	const char *name;
	Input input;
	Output output;
	Typed typed;
	std::optional<std::string> shown; // what reaches standard output, if it can be read
};

void survive(const Hostile &h)
{
	SCOPED_TRACE(h.name);
	Options options;
	options.input = h.input;
	options.output = h.output;
	Session run(options);
	run.type(h.typed.bytes());
	run.end_input();
	EXPECT_EQ(run.finish(), "exit 0");
	if (h.shown) {
		EXPECT_EQ(run.output(), with_line_ends(*h.shown));
	}
}

void PrintTo(const Hostile &h, std::ostream *out) { *out << h.name; }

const std::string nan = prompt + results("nan", "nan");
const Hostile cases[] = {
	{"ten megabytes of digits", Input::Pipe, Output::Pipe, {10 << 20, '9', "\n\n"},
	 prompt + results("inf", "inf")},
	{"NUL bytes", Input::Pipe, Output::Pipe, std::string("\0\0\0\0\n", 5), nan},
	{"a NUL byte after the number", Input::Pipe, Output::Pipe, std::string("-4\0\n", 4),
	 prompt + results("-4.000000", "4.000000")},
	{"random bytes", Input::Pipe, Output::Pipe, random_bytes(1 << 16), std::nullopt},
	{"closed standard input", Input::Closed, Output::Pipe, "", nan},
	{"closed standard output", Input::Pipe, Output::Closed, "2.5\n\n", std::nullopt},
	{"standard output on /dev/full", Input::Pipe, Output::DevFull, "2.5\n\n", std::nullopt},
	{"the reader of standard output has gone", Input::Pipe, Output::ReaderGone, "2.5\n\n", std::nullopt},
};

class HostileInputAndOutput : public testing::TestWithParam<Hostile> {};

TEST_P(HostileInputAndOutput, EndsWithStatusZero)
{
	survive(GetParam());
}

std::string hostile_name(const testing::TestParamInfo<Hostile> &row) { return row_name(row.param.name); }

INSTANTIATE_TEST_SUITE_P(, HostileInputAndOutput, testing::ValuesIn(cases), hostile_name);

// A fraction that long is read in time linear in its length by glibc, but
// in quadratic time by mingw-w64's scanf: not part of the Windows run.
TEST(Hostile, TenMegabytesOfFractionDigits)
{
	survive({"ten megabytes of fraction digits", Input::Pipe, Output::Pipe,
		 "0." + std::string(10 << 20, '3') + "\n\n", prompt + results("0.333333", "0.333333")});
}

// Writing past the file size limit raises SIGXFSZ, which would end the
// program with a core dump rather than status 0.  Not a Windows matter.
TEST(Hostile, FileSizeLimitEndsWithStatusZero)
{
	survive({"standard output past the file size limit", Input::Pipe, Output::FileSizeLimit, "2.5\n\n",
		 std::nullopt});
}

} // namespace
