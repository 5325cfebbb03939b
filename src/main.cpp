// SPDX-License-Identifier: MIT
//
// absval: asks for a real number and shows it and its absolute value.
//
// The number is held in single precision, so what is shown is the typed
// number as converted to float.  Nothing is reported and every path ends
// with exit status 0.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
// The C library's own header, not <cstdlib>, whose #include_next would
// take a cross toolchain's stdlib.h over that of the C library linked.
#include <stdlib.h>

// A WASI host waits on a read itself, and the module imports no call
// beyond those its runner gives; Windows has no non-blocking console.
#if __has_include(<poll.h>) && !defined(__wasi__)
#include <poll.h>
#define ABSVAL_WAITS_FOR_INPUT 1
#endif

namespace {

// The next character of standard input, as getchar gives it.  Where
// another program left the input non-blocking, a read finds nothing yet
// and would end the input: it waits for input instead, and the
// descriptor's flags, which the shell shares, stay as they are.
int next_char()
{
	for (;;) {
		errno = 0;
		int c = std::getchar();
#ifdef ABSVAL_WAITS_FOR_INPUT
		if (c == EOF && std::ferror(stdin) && (errno == EAGAIN || errno == EWOULDBLOCK)) {
			std::clearerr(stdin);
			pollfd input = {0, POLLIN, 0};
			(void)::poll(&input, 1, -1);
			continue;
		}
#endif
		return c;
	}
}

// The C locale stays in force, whose classes of characters are ASCII's.
// These take EOF too, and unlike <cctype>'s import no function, each of
// which the dynamic loader looks up at every start.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Reads the number as glibc's scanf("%f") does, on every system, character
// by character, and leaves x as it is where the input holds none: white
// space is skipped, then the longest run that may start a number is taken
// (a sign, digits, a point and fraction, an exponent; "0x", hexadecimal
// digits and a "p" exponent; the words inf, infinity and nan), and only
// the character after it is pushed back, so the pause reads what it read
// after scanf.  A word that breaks off is no number, and the character
// that broke it is taken too.  The value is what the C library makes of
// the longest prefix of that run that forms a number.
//
// Of the number only what decides its value in single precision is kept:
// its first significant digits, far more than the at most 112 that
// rounding to a float can need; whether any digit dropped after them is
// not zero; and its exponent, which saturates far beyond any input's
// length.  So a number of any length is read in constant memory and in
// time that grows with its length only, and the C library converts that
// short text.
void read_number(float &x)
{
	int c;
	do
		c = next_char();
	while (is_space(c));

	bool negative = false;
	if (c == '-' || c == '+') {
		negative = c == '-';
		c = next_char();
	}
	if (c == EOF)
		return;
	// The rest of a word, up to the first character that breaks it off.
	auto follows = [&c](const char *rest) {
		for (; *rest != '\0'; ++rest) {
			c = next_char();
			if (lower(c) != *rest)
				return false;
		}
		return true;
	};
	if (lower(c) == 'n') {
		if (follows("an"))
			x = ::strtof(negative ? "-nan" : "nan", nullptr);
		return;
	}
	if (lower(c) == 'i') {
		if (!follows("nf"))
			return;
		c = next_char();
		if (lower(c) != 'i')
			(void)std::ungetc(c, stdin);
		else if (!follows("nity"))
			return;
		x = ::strtof(negative ? "-inf" : "inf", nullptr);
		return;
	}

	constexpr int kept_digits = 200;
	constexpr long long exponent_cap = 1000000000000000; // 10^15
	constexpr long long power_range = 999; // 10^999 and 2^999 are infinite as floats
	// The number's text for the C library: the sign, "0." or "0x0.", the
	// kept digits, a 1 for those dropped, and the exponent.
	char text[kept_digits + 16];
	int kept = 0;
	bool dropped = false; // a digit after the kept ones is not zero
	// The power of the base by which 0.DIGITS is scaled: the digits of the
	// whole part from the first significant one on, less the zeros of the
	// fraction before it.
	long long scale = 0;
	bool hex = false, any_digit = false, point = false, taken = false;
	bool exponent = false, exponent_negative = false, exponent_digit = false;
	long long exponent_value = 0;
	if (c == '0') {
		any_digit = true;
		c = next_char();
		if (lower(c) == 'x') {
			hex = true;
			any_digit = false; // "0x" needs a digit of its own
			c = next_char();
		}
	}
	char *end = text;
	if (negative)
		*end++ = '-';
	for (const char *start = hex ? "0x0." : "0."; *start != '\0'; ++start)
		*end++ = *start;
	char *digits = end;
	for (bool after_exponent_char = false;; c = next_char()) {
		bool sign_may_follow = after_exponent_char;
		after_exponent_char = false;
		if (exponent && is_digit(c)) {
			exponent_digit = true;
			if (exponent_value < exponent_cap)
				exponent_value = exponent_value * 10 + (c - '0');
		} else if (!exponent && (hex ? is_hex_digit(c) : is_digit(c))) {
			any_digit = true;
			bool zero = c == '0';
			if (kept == 0 && zero) {
				if (point)
					--scale;
			} else {
				if (!point)
					++scale;
				if (kept < kept_digits)
					digits[kept++] = static_cast<char>(c);
				else
					dropped = dropped || !zero;
			}
		} else if (sign_may_follow && (c == '-' || c == '+')) {
			exponent_negative = c == '-';
		} else if (any_digit && !exponent && lower(c) == (hex ? 'p' : 'e')) {
			exponent = point = after_exponent_char = true;
		} else if (!point && c == '.') {
			point = true;
		} else {
			(void)std::ungetc(c, stdin);
			break;
		}
		taken = true; // a character after the sign, or after "0x"
	}
	// "0x" and nothing after it is no number; "0x." is zero.
	if (hex ? !taken : !any_digit)
		return;
	if (kept == 0) {
		x = negative ? -0.0f : 0.0f;
		return;
	}
	end = digits + kept;
	if (dropped)
		*end++ = '1';
	long long power = (hex ? 4 * scale : scale) +
	                  (exponent_digit ? (exponent_negative ? -exponent_value : exponent_value) : 0);
	power = power < -power_range ? -power_range : power > power_range ? power_range : power;
	*end++ = hex ? 'p' : 'e';
	if (power < 0)
		*end++ = '-';
	int magnitude = static_cast<int>(power < 0 ? -power : power);
	for (int unit = 100; unit > 0; unit /= 10)
		*end++ = static_cast<char>('0' + magnitude / unit % 10);
	*end = '\0';
	x = ::strtof(text, nullptr);
}

} // namespace

int main(int, char **)
{
	// Shown as "nan" when the input holds no number or has ended.
	float x = std::numeric_limits<float>::quiet_NaN();
	char pause;

	// A write that fails (reader gone, file too large) stays a failed
	// write and the dialogue goes on to its exit status 0.
#ifdef SIGPIPE
	(void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
	(void)std::signal(SIGXFSZ, SIG_IGN);
#endif

	(void)std::printf(" geef de waarde van een reeel getal \n ");
	// A pipe or file is fully buffered: show each message before a read.
	(void)std::fflush(stdout);
	read_number(x);

	(void)std::printf(" de ingetikte waarde van x is : %f \n", static_cast<double>(x));
	if (x < 0)
		x = -x;
	(void)std::printf(" De absolute waarde is : %f \n", static_cast<double>(x));

	(void)std::printf("type enter to continue");
	(void)std::fflush(stdout);
	// The first read takes the line end left after the number.
	pause = static_cast<char>(next_char());
	pause = static_cast<char>(next_char());
	(void)pause;
	return 0;
}
