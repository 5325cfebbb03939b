// SPDX-License-Identifier: MIT
/*
 * The same dialogue written in plain C: the yardstick for what one run of
 * absval may cost in instructions.
 */
#include <math.h>
#include <signal.h>
#include <stdio.h>

int main(void)
{
	float x = NAN;
	char pause;

	(void)signal(SIGPIPE, SIG_IGN);
	(void)signal(SIGXFSZ, SIG_IGN);
	(void)printf(" geef de waarde van een reeel getal \n ");
	(void)fflush(stdout);
	/* (void)! : the count is not examined, and fortified glibc asks for it */
	(void)!scanf("%f", &x);
	(void)printf(" de ingetikte waarde van x is : %f \n", (double)x);
	if (x < 0)
		x = -x;
	(void)printf(" De absolute waarde is : %f \n", (double)x);
	(void)printf("type enter to continue");
	(void)fflush(stdout);
	pause = (char)getchar();
	pause = (char)getchar();
	(void)pause;
	return 0;
}
