// SPDX-License-Identifier: MIT
// Random well-formed decimal numbers against an independent conversion:
// std::from_chars into a float, then std::to_chars fixed with six decimals.
// And random text that may be a number, a long one or one that breaks off,
// against the reading of glibc's sscanf("%f") in this process.
#include "dialogue.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using namespace absval_test;

namespace {

std::string digits(std::mt19937_64 &rng, int n)
{
	std::string s;
	for (int i = 0; i < n; ++i)
		s += static_cast<char>('0' + rng() % 10);
	return s;
}

int between(std::mt19937_64 &rng, int lo, int hi)
{
	return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// The exact decimal text of a double, without trailing zeros.
std::string exact(double d)
{
	char buf[256];
	auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 80);
	std::string s(buf, r.ptr);
	s.erase(s.find_last_not_of('0') + 1);
	if (s.back() == '.')
		s.pop_back();
	return s;
}

// A float with a random bit pattern in a range that prints usefully.
float random_float(std::mt19937_64 &rng)
{
	for (;;) {
		auto f = std::ldexp(static_cast<float>(rng() % (1u << 24)) / 16777216.0f, between(rng, -20, 40));
		if (f != 0.0f)
			return rng() % 2 ? -f : f;
	}
}

std::string random_number(std::mt19937_64 &rng)
{
	const char *signs[] = {"", "", "-", "+"};
	switch (rng() % 10) {
	case 0: { // near 2^24, where consecutive integers stop being floats
		long n = (1L << 24) + between(rng, -40, 40);
		std::string s = std::to_string(n << between(rng, 0, 3));
		if (rng() % 3 == 0) {
			s += '.';
			s += rng() % 2 ? "5" : digits(rng, between(rng, 1, 6));
		}
		return signs[rng() % 4] + s;
	}
	case 1:
	case 2: { // halfway between neighbouring floats, and just off it
		float f = random_float(rng);
		float g = std::nextafter(f, f < 0 ? -INFINITY : INFINITY);
		std::string s = exact((static_cast<double>(f) + static_cast<double>(g)) / 2);
		if (rng() % 3 == 0)
			s += (s.find('.') == std::string::npos ? ".000000000001" : "000000001");
		return s;
	}
	case 3: { // a tie at the sixth decimal: n + k/128 with k odd
		int k = 2 * between(rng, 0, 63) + 1;
		return signs[rng() % 4] + std::to_string(between(rng, 0, 99999)) +
		       exact(k / 128.0).substr(1);
	}
	default: { // sign, digits, point, fraction, exponent
		std::string s = signs[rng() % 4];
		std::string whole = digits(rng, between(rng, 0, 9));
		std::string fraction = digits(rng, between(rng, whole.empty() ? 1 : 0, 9));
		s += whole;
		if (!fraction.empty() || rng() % 4 == 0)
			s += "." + fraction;
		if (rng() % 3 == 0) {
			s += rng() % 2 ? "e" : "E";
			s += signs[rng() % 4];
			s += std::to_string(between(rng, 0, 12));
		}
		return s;
	}
	}
}

// What the dialogue must show for `typed`, from the independent conversion.
std::string expected_results(const std::string &typed)
{
	std::string_view text = typed;
	if (text.front() == '+')
		text.remove_prefix(1); // from_chars takes no plus sign
	float f = 0;
	auto read = std::from_chars(text.data(), text.data() + text.size(), f);
	if (read.ec != std::errc() || read.ptr != text.data() + text.size())
		return "(the oracle cannot read " + typed + ")";
	char buf[128];
	auto written = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 6);
	std::string echo(buf, written.ptr);
	// The absolute value of a nonzero number is its text without the sign.
	std::string absolute = (f != 0 && echo.front() == '-') ? echo.substr(1) : echo;
	return results(echo, absolute);
}

// Text that a reader of numbers may get wrong: a run of the characters of
// numbers and words, which breaks off anywhere; a number of hundreds of
// digits near a tie between two floats, decided by a digit after more of
// them than a float needs; and hexadecimal floating point.
std::string random_text(std::mt19937_64 &rng)
{
	const char *signs[] = {"", "", "-", "+"};
	switch (rng() % 4) {
	case 0: { // a run that may break off anywhere
		const std::string_view letters = "0123456789.+-eEpPxXaAnNiIfFtTyY";
		std::string s;
		for (int n = between(rng, 1, 12); n > 0; --n)
			s += rng() % 2 ? static_cast<char>('0' + rng() % 10) : letters[rng() % letters.size()];
		return s;
	}
	case 1: { // a tie, or just off it far out, written three ways
		float f = std::fabs(random_float(rng));
		float g = std::nextafter(f, INFINITY);
		std::string s = exact((static_cast<double>(f) + static_cast<double>(g)) / 2);
		std::size_t point = s.find('.');
		std::string whole = s.substr(0, point), fraction = point == std::string::npos ? "" : s.substr(point + 1);
		if (rng() % 2)
			fraction += std::string(static_cast<std::size_t>(between(rng, 150, 400)), '0') + "1";
		std::string sign = signs[rng() % 4];
		switch (rng() % 3) {
		case 0:
			return sign + whole + (fraction.empty() ? "" : "." + fraction);
		case 1:
			return sign + whole + fraction + "e-" + std::to_string(fraction.size());
		default:
			return sign + "0." + whole + fraction + "e" + std::to_string(whole.size());
		}
	}
	case 2: { // leading zeros, then digits, and an exponent that offsets them
		int zeros = between(rng, 0, 300);
		std::string s = signs[rng() % 4];
		s += "0." + std::string(static_cast<std::size_t>(zeros), '0') + digits(rng, between(rng, 1, 250));
		return s + "e" + std::to_string(zeros + between(rng, -45, 39));
	}
	default: { // hexadecimal floating point
		const char *hex = "0123456789abcdefABCDEF";
		std::string s = signs[rng() % 4] + std::string(rng() % 2 ? "0x" : "0X") + std::string(rng() % 20, '0');
		for (int n = between(rng, 0, 30); n > 0; --n)
			s += hex[rng() % 22];
		if (rng() % 2) {
			std::size_t after_x = s.find_first_of("xX") + 1;
			auto at = static_cast<std::ptrdiff_t>(after_x + rng() % (s.size() - after_x + 1));
			s.insert(s.begin() + at, '.');
		}
		if (rng() % 4 != 0) {
			s += rng() % 2 ? 'p' : 'P';
			s += signs[rng() % 4];
			s += std::to_string(between(rng, 0, 200));
		}
		return s;
	}
	}
}

// What the dialogue must show for `typed`, as glibc's sscanf("%f") reads
// it and its printf("%f") shows it; a NaN is shown as the target shows one.
std::string glibc_results(const std::string &typed)
{
	float f = NAN;
	(void)!std::sscanf((typed + "\n").c_str(), "%f", &f);
	auto shown = [](float v) {
		if (std::isnan(v))
			return std::signbit(v) ? target().negative_nan : std::string("nan");
		char buf[128];
		(void)std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v));
		return std::string(buf);
	};
	return results(shown(f), shown(f < 0 ? -f : f));
}

// The cases in parts, each a test, which run beside each other: each
// program start of a case is slow under an emulator.  Every part draws the
// same numbers from the seed and types its share of them, so that a case
// is known by its number whatever the part.
constexpr int parts = 8;

class Differential : public testing::TestWithParam<int> {};

// Types this part's share of the cases that `draw` makes from the seed,
// each in a program of its own, and compares what it shows with `expect`.
void compare(int part, std::string (*draw)(std::mt19937_64 &), std::string (*expect)(const std::string &))
{
	const int cases = target().random_cases;
	const int first = cases * part / parts, end = cases * (part + 1) / parts;
	std::mt19937_64 rng(target().seed);
	int failures = 0;
	for (int i = 0; i < end && failures < 10; ++i) {
		std::string typed = draw(rng);
		if (i < first)
			continue;
		std::string expected = with_line_ends(prompt + expect(typed));
		Session run;
		run.type(typed + "\n\n");
		run.end_input();
		std::string ending = run.finish();
		if (ending != "exit 0" || run.output() != expected) {
			++failures;
			ADD_FAILURE() << "seed " << target().seed << ", case " << i << ": typed " << typed << "\n"
				      << ending << "\nexpected: " << testing::PrintToString(expected)
				      << "\n     got: " << testing::PrintToString(run.output());
		}
	}
}

TEST_P(Differential, AgreesWithAnIndependentConversion)
{
	compare(GetParam(), random_number, expected_results);
}

TEST_P(Differential, ReadsAsGlibcsScanf)
{
	ASSERT_FALSE(target().negative_nan.empty()) << "the test binary is not told --negative-nan";
	compare(GetParam(), random_text, glibc_results);
}

std::string part_name(const testing::TestParamInfo<int> &row)
{
	return "part_" + std::to_string(row.param + 1) + "_of_" + std::to_string(parts);
}

INSTANTIATE_TEST_SUITE_P(, Differential, testing::Range(0, parts), part_name);

} // namespace
