// SPDX-License-Identifier: MIT
// Test runner: GoogleTest's own flags, then the program under test:
//   --program=PATH       the program to start (required to run tests)
//   --launcher=WORD      a word to put before it (repeat: "wine", "valgrind")
//   --require-all        fail a test that cannot run here instead of
//                        skipping it
//   --launcher-verdict=FILE  what a first run under the launcher found:
//                        empty where it runs the program, else why not,
//                        and then every test cannot run here
//   --restart-silent-starts  start the program once more where a start
//                        ended without writing a byte (Wine now and then)
//   --time-scale=N       multiply every timeout by N
//   --random-cases=N     numbers in the differential test
//   --seed=N             its random seed
// A program whose name ends in .exe is the Windows program: CR LF line
// ends typed and written, a NaN shown without its sign.
#include "dialogue.hpp"

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Where the launcher cannot run the program, every test is ended as it
// starts: skipped, or failed where every test must run.
class Unrunnable : public testing::EmptyTestEventListener {
public:
	explicit Unrunnable(std::string why) : why_(std::move(why)) {}
	void OnTestStart(const testing::TestInfo &) override { SKIP_TEST_HERE(why_); }

private:
	std::string why_;
};

} // namespace

int main(int argc, char **argv)
{
	testing::InitGoogleTest(&argc, argv);
	// CI may start the tests with standard input closed: keep 0, 1 and 2
	// taken, so that no pipe made for a program lands on one of them.
	for (int fd = 0; fd <= 2; ++fd) {
		if (::fcntl(fd, F_GETFD) < 0)
			(void)::open("/dev/null", O_RDWR);
	}
	// A write to a program that has ended must fail, not end this process.
	(void)std::signal(SIGPIPE, SIG_IGN);

	auto &t = absval_test::target();
	std::vector<std::string> launcher;
	std::string program;
	std::string verdict;
	for (int i = 1; i < argc; ++i) {
		std::string a = argv[i];
		auto value = [&](const char *flag) -> const char * {
			std::string f = std::string(flag) + "=";
			return a.rfind(f, 0) == 0 ? argv[i] + f.size() : nullptr;
		};
		if (const char *v = value("--program"))
			program = v;
		else if (const char *l = value("--launcher"))
			launcher.emplace_back(l);
		else if (const char *f = value("--launcher-verdict")) {
			std::ifstream file(f);
			std::getline(file, verdict, '\0');
		}
		else if (a == "--restart-silent-starts")
			t.restart_silent_starts = true;
		else if (a == "--require-all")
			t.require_all = true;
		else if (const char *shown = value("--negative-nan"))
			t.negative_nan = shown;
		else if (const char *s = value("--time-scale"))
			t.time_scale = std::stod(s);
		else if (const char *n = value("--random-cases"))
			t.random_cases = std::stoi(n);
		else if (const char *r = value("--seed"))
			t.seed = std::stoull(r);
		else {
			std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
			return 2;
		}
	}
	if (program.empty() && !GTEST_FLAG_GET(list_tests)) {
		std::fprintf(stderr, "%s: --program=PATH is required\n", argv[0]);
		return 2;
	}
	if (!verdict.empty())
		testing::UnitTest::GetInstance()->listeners().Append(new Unrunnable(verdict));
	constexpr std::string_view exe = ".exe";
	if (program.size() >= exe.size() && program.compare(program.size() - exe.size(), exe.size(), exe) == 0) {
		t.windows = true;
		t.line_end = "\r\n";
	}
	t.command = launcher;
	t.command.push_back(program);
	int status = RUN_ALL_TESTS();
	// A filter that selects no test proves nothing.
	if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
		std::fprintf(stderr, "%s: no test matches the filter %s\n", argv[0], GTEST_FLAG_GET(filter).c_str());
		return 1;
	}
	return status;
}
