// SPDX-License-Identifier: MIT
// Input and output that a careless program would hang, crash or fail on.
// Each run ends with status 0: within seconds, or, for a number of
// hundreds of megabytes, in time that grows with its length alone.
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

// What a row types: a text, or a text, a run of one character and a text.
// The run is streamed to the program as it is typed, never held whole: a
// number may be longer than this process could hold, and every test
// process builds the table.
struct Typed {
	Typed(const char *all) : then(all) {}
	Typed(std::string all) : then(std::move(all)) {}
	Typed(std::size_t length, char of, std::string after) : run(length), repeated(of), then(std::move(after)) {}
	Typed(std::string before, std::size_t length, char of, std::string after)
		: first(std::move(before)), run(length), repeated(of), then(std::move(after))
	{
	}
	void type(Session &session) const
	{
		session.type(first);
		session.type_run(run, repeated);
		session.type(then);
	}

	std::string first;
	std::size_t run = 0;
	char repeated = 0;
	std::string then;
};

struct Hostile {
	const char *name;
	Input input;
	Output output;
	Typed typed;
	std::optional<std::string> shown; // what reaches standard output, if it can be read
	unsigned long memory_limit = 0;   // the program's address space, in bytes
};

void survive(const Hostile &h)
{
	SCOPED_TRACE(h.name);
	Options options;
	options.input = h.input;
	options.output = h.output;
	options.memory_limit = h.memory_limit;
	Session run(options);
	h.typed.type(run);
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

// Numbers far longer than memory, streamed, each a test of seconds (a
// minute under an emulator): the program's, which a package's dialogue
// tests leave out.  Each is read in constant memory, and its value is
// decided by the digits that count, wherever they are.  A reader that
// held the number whole would run out of memory or address space (a
// 32-bit program, 512 MiB into the number), and one that counted its
// digits in 32 bits would get its power of ten wrong.
const Hostile long_numbers[] = {
	{"650 million digits", Input::Pipe, Output::Pipe, {650'000'000, '9', "\n\n"}, prompt + results("inf", "inf")},
	{"650 million leading zeros", Input::Pipe, Output::Pipe, {650'000'000, '0', "1.5\n\n"},
	 prompt + results("1.500000", "1.500000")},
	{"a fraction of 650 million zeros and an exponent", Input::Pipe, Output::Pipe,
	 {"-0.", 650'000'000, '0', "25e650000001\n\n"}, prompt + results("-2.500000", "2.500000")},
};

class VeryLongNumbers : public testing::TestWithParam<Hostile> {};

TEST_P(VeryLongNumbers, ShowWhatTheyAre)
{
	survive(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, VeryLongNumbers, testing::ValuesIn(long_numbers), hostile_name);

// A fraction that long is read in time linear in its length.
TEST(Hostile, TenMegabytesOfFractionDigits)
{
	survive({"ten megabytes of fraction digits", Input::Pipe, Output::Pipe, {"0.", 10 << 20, '3', "\n\n"},
		 prompt + results("0.333333", "0.333333")});
}

// Where memory is short, a long number is read all the same: its reading
// takes no more memory as it grows.  An emulator or Wine needs more
// address space than this to start at all.
TEST(Hostile, MemoryLimitReadsALongNumber)
{
	survive({"a hundred megabytes of digits in 20,000 KiB", Input::Pipe, Output::Pipe, {100'000'000, '9', "\n\n"},
		 prompt + results("inf", "inf"), 20000UL << 10});
}

// Writing past the file size limit raises SIGXFSZ, which would end the
// program with a core dump rather than status 0.  Not a Windows matter.
TEST(Hostile, FileSizeLimitEndsWithStatusZero)
{
	survive({"standard output past the file size limit", Input::Pipe, Output::FileSizeLimit, "2.5\n\n",
		 std::nullopt});
}

} // namespace
