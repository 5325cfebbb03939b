// SPDX-License-Identifier: MIT
// The dialogue over pipes: the messages, the numbers as read in single
// precision, the waits, and input that holds no number.
#include "dialogue.hpp"

#include <locale.h>

using namespace absval_test;

namespace {

TEST(Dialogue, MessagesAreExactToTheByte)
{
	Session run;
	std::string prompt_bytes = with_line_ends(" geef de waarde van een reeel getal \n ");
	ASSERT_EQ(run.read_until(prompt_bytes), prompt_bytes) << run.timed_out();
	EXPECT_TRUE(run.waiting());

	run.type("-3.25\n");
	std::string all = prompt_bytes + with_line_ends(" de ingetikte waarde van x is : -3.250000 \n"
							 " De absolute waarde is : 3.250000 \n"
							 "type enter to continue");
	ASSERT_EQ(run.read_until(all), all) << run.timed_out();
	EXPECT_TRUE(run.waiting());

	run.type("\n");
	EXPECT_EQ(run.finish(), "exit 0");
	EXPECT_EQ(run.output(), all);
}

// A number as typed, and what the two lines show of it; nothing shown
// is the target's NaN for -nan, as the test binary is told.
struct Number {
	std::string typed;
	const char *echo, *absolute;
};
void PrintTo(const Number &n, std::ostream *out)
{
	// A number of thousands of digits by its row's name.
	*out << (n.typed.size() > 80 ? row_name(n.typed, true) : testing::PrintToString(n.typed));
}

const Number numbers[] = {
	{"2.5", "2.500000", "2.500000"},
	{"-3.25", "-3.250000", "3.250000"},
	{"0", "0.000000", "0.000000"},
	{"-0", "-0.000000", "-0.000000"}, // negative zero is not less than zero
	{"-0.0000001", "-0.000000", "0.000000"},
	{"16777217", "16777216.000000", "16777216.000000"},
	{"123456789", "123456792.000000", "123456792.000000"},
	{"-123456789", "-123456792.000000", "123456792.000000"},
	{"3.14159265", "3.141593", "3.141593"},
	{"0.1", "0.100000", "0.100000"},
	{"1e3", "1000.000000", "1000.000000"},
	{"-2.5E-1", "-0.250000", "0.250000"},
	{"+7", "7.000000", "7.000000"},
	{".5", "0.500000", "0.500000"},
	{"5.", "5.000000", "5.000000"},
	{"0.0078125", "0.007812", "0.007812"}, // a tie at six decimals: to even
	{"1e39", "inf", "inf"},                // overflow
	{"-1e39", "-inf", "inf"},
	{"340282346638528859811704183484516925440", "340282346638528859811704183484516925440.000000",
	 "340282346638528859811704183484516925440.000000"}, // the largest float
	{"1e-50", "0.000000", "0.000000"},     // underflow
	{"-1e-50", "-0.000000", "-0.000000"},  // to negative zero
	{"  \t 4", "4.000000", "4.000000"},     // leading blanks
	{"0x1p3", "8.000000", "8.000000"},     // hexadecimal floating point
	{"-0X1.8P1", "-3.000000", "3.000000"},
	{"INF", "inf", "inf"},                 // the words, in any case
	{"-Infinity", "-inf", "inf"},
	{"NaN", "nan", "nan"},
	{"-nan", nullptr, nullptr},            // not less than zero either
	// Read with no field width, the whole number counts: a width would
	// stop inside these zeros and show 0.
	{std::string(100, '0') + "2.5", "2.500000", "2.500000"},
	// A number's digits beyond those that can decide its value still
	// count where one is not zero: 16777217 alone is a tie, to even.
	{"16777217." + std::string(300, '0') + "1", "16777218.000000", "16777218.000000"},
	// An exponent that the number's length offsets, beyond 19999.
	{"0." + std::string(30000, '0') + "1e30001", "1.000000", "1.000000"},
	{"1" + std::string(30000, '0') + "e-30000", "1.000000", "1.000000"},
	{"0x1" + std::string(100, '0') + "p-400", "1.000000", "1.000000"},
};

class DialogueNumbers : public testing::TestWithParam<Number> {};

TEST_P(DialogueNumbers, ShowsTheNumberAsReadInSinglePrecision)
{
	const Number &n = GetParam();
	ASSERT_FALSE(target().negative_nan.empty()) << "the test binary is not told --negative-nan";
	const std::string &nan = target().negative_nan;
	play({n.typed.c_str(),
	      {{n.typed + "\n", results(n.echo ? n.echo : nan, n.absolute ? n.absolute : nan), After::Waits},
	       {"\n", "", After::Ends}}});
}

std::string number_name(const testing::TestParamInfo<Number> &row) { return row_name(row.param.typed, true); }

INSTANTIATE_TEST_SUITE_P(, DialogueNumbers, testing::ValuesIn(numbers), number_name);

const Case waits[] = {
	{"empty lines before the number are skipped",
	 {{"\n", "", After::Waits},
	  {"\n\n", "", After::Waits},
	  {"5\n", results("5.000000", "5.000000"), After::Waits},
	  {"\n", "", After::Ends}}},
	{"a number is read once its line ends",
	 {{"12", "", After::Waits},
	  {"\n", results("12.000000", "12.000000"), After::Waits},
	  {"\n", "", After::Ends}}},
	{"text typed at the pause ends it; the rest of the line is not read",
	 {{"2.5\n", results("2.500000", "2.500000"), After::Waits},
	  {"and more\n", "", After::Ends}}},
	{"text after the number on its line ends without waiting",
	 {{"7 rest\n", results("7.000000", "7.000000"), After::Ends}}},
	{"a decimal comma ends the number: the pause takes \",5\"",
	 {{"2,5\n", results("2.000000", "2.000000"), After::Ends}}},
	{"Enter after the number is one line end, CR LF from Windows: the pause still waits",
	 {{"2.5\n", results("2.500000", "2.500000"), After::Waits},
	  {"\n", "", After::Ends}}},
	{"end of input at the pause ends it",
	 {{"2.5\n", results("2.500000", "2.500000"), After::Waits},
	  {end_of_input, "", After::Ends}}},
	{"a number without a line end is read when input ends",
	 {{"-8", "", After::Waits},
	  {end_of_input, results("-8.000000", "8.000000"), After::Ends}}},
};

class DialogueWaits : public testing::TestWithParam<Case> {};

TEST_P(DialogueWaits, WaitsForTheNumberAndForEnterAtThePause)
{
	play(GetParam());
}

// Another program (the shell, a parent) may leave the input non-blocking,
// where a read finds nothing yet rather than waiting: the program waits
// all the same.
TEST_P(DialogueWaits, WaitsAlsoWhereTheInputIsNonBlocking)
{
	Options options;
	options.nonblocking_input = true;
	play(GetParam(), pipes, options);
}

INSTANTIATE_TEST_SUITE_P(, DialogueWaits, testing::ValuesIn(waits), case_name);

// A number that breaks off: the longest prefix that forms a number is its
// value, and the pause takes what follows the characters read.  A word
// that breaks off is no number, and the character that broke it is read
// with it.
const Case broken_off[] = {
	{"an exponent without digits: 1e", {{"1e\n", results("1.000000", "1.000000"), After::Waits}, {"\n", "", After::Ends}}},
	{"an exponent sign without digits: -2E+", {{"-2E+\n", results("-2.000000", "2.000000"), After::Waits}, {"\n", "", After::Ends}}},
	{"a second point ends the number: 1.2.3", {{"1.2.3\n", results("1.200000", "1.200000"), After::Ends}}},
	{"a point alone is no number", {{".\n", results("nan", "nan"), After::Waits}, {"\n", "", After::Ends}}},
	{"a sign alone is no number", {{"-\n", results("nan", "nan"), After::Waits}, {"\n", "", After::Ends}}},
	{"0x alone is no number", {{"0x\n", results("nan", "nan"), After::Waits}, {"\n", "", After::Ends}}},
	{"0x and a point is zero", {{"-0x.\n", results("-0.000000", "-0.000000"), After::Waits}, {"\n", "", After::Ends}}},
	{"a hexadecimal exponent without digits: 0x1p", {{"0x1p\n", results("1.000000", "1.000000"), After::Waits}, {"\n", "", After::Ends}}},
	{"inf broken off: infin, and its line end read with it",
	 {{"infin\n", results("nan", "nan"), After::Waits}, {"\n", "", After::Waits}, {"\n", "", After::Ends}}},
	{"infinity and more", {{"-infinityx\n", results("-inf", "inf"), After::Ends}}},
	{"nan and a parenthesis, which the pause takes", {{"nan(1)\n", results("nan", "nan"), After::Ends}}},
};

class DialogueBrokenOff : public testing::TestWithParam<Case> {};

TEST_P(DialogueBrokenOff, ReadsTheLongestPrefixThatFormsANumber)
{
	play(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, DialogueBrokenOff, testing::ValuesIn(broken_off), case_name);

// The value shown when no number is read is "nan", never a value that was
// never set.  These are the dialogues that memcheck also runs.
const std::string nan = results("nan", "nan");
const Case no_number[] = {
	{"text that is no number", {{"abc\n", nan, After::Ends}}},
	{"one letter and Enter", {{"x\n", nan, After::Ends}}},
	{"a letter, then Enter at the pause", {{"x", nan, After::Waits}, {"\n", "", After::Ends}}},
	{"end of input before the number", {{end_of_input, nan, After::Ends}}},
	{"empty lines, then end of input", {{"\n\n", "", After::Waits}, {end_of_input, nan, After::Ends}}},
};

class DialogueNoNumber : public testing::TestWithParam<Case> {};

TEST_P(DialogueNoNumber, ShowsNan)
{
	play(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, DialogueNoNumber, testing::ValuesIn(no_number), case_name);

TEST(Dialogue, IgnoresItsArguments)
{
	const std::vector<std::string> argument_lists[] = {
		{"--help"},
		{"--version"},
		{"-1", "2", "three"},
		{""},
	};
	for (const auto &arguments : argument_lists) {
		Options options;
		options.arguments = arguments;
		play({"arguments", {{"-1.5\n", results("-1.500000", "1.500000"), After::Waits}, {"\n", "", After::Ends}}},
		     pipes, options);
	}
}

// The decimal point is "." whatever the user's locale: the program never
// takes the locale from the environment.
TEST(Dialogue, KeepsTheDecimalPointInAnyLocale)
{
	const char *locale = "nl_NL.UTF-8"; // writes 2,5 for two and a half
	locale_t dutch = newlocale(LC_ALL_MASK, locale, nullptr);
	if (dutch == nullptr)
		SKIP_TEST_HERE(std::string(locale) + " is not installed");
	freelocale(dutch);
	Options options;
	options.environment = {std::string("LC_ALL=") + locale, std::string("LANG=") + locale};
	play({"a Dutch locale", {{"2.5\n", results("2.500000", "2.500000"), After::Waits}, {"\n", "", After::Ends}}},
	     pipes, options);
}

} // namespace
