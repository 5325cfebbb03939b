// SPDX-License-Identifier: MIT
//
// absval: asks for a real number and shows it and its absolute value.
//
// The number is held in single precision, so what is shown is the typed
// number as converted to float.  Nothing is reported and every path ends
// with exit status 0.

#include <csignal>
#include <cstdio>
#include <limits>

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
	// The count of converted items is not examined: x stays NaN when none
	// is.  glibc's fortified scanf asks for it, and a (void) cast does not
	// silence GCC's warn_unused_result.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-result"
	(void)std::scanf("%f", &x);
#pragma GCC diagnostic pop

	(void)std::printf(" de ingetikte waarde van x is : %f \n", static_cast<double>(x));
	if (x < 0)
		x = -x;
	(void)std::printf(" De absolute waarde is : %f \n", static_cast<double>(x));

	(void)std::printf("type enter to continue");
	(void)std::fflush(stdout);
	// The first read takes the line end left after the number.
	pause = static_cast<char>(std::getchar());
	pause = static_cast<char>(std::getchar());
	(void)pause;
	return 0;
}
