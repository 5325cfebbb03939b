// SPDX-License-Identifier: MIT
// A small driver that starts the built program as a black box and talks to
// it as a person would: over pipes or on a pseudo-terminal, with timeouts.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace absval_test {

// How to start the program under test and what to expect of its platform;
// filled in from the test binary's command line.
struct Target {
	std::vector<std::string> command; // launcher words, then the program
	bool windows = false;             // the Windows program:
	std::string line_end = "\n";      // its line ends are CR LF, typed and written
	std::string negative_nan;         // what it shows for "-nan" (cmake/modules/nan-sign.cmake)
	double time_scale = 1.0;          // for slow launchers (Wine, valgrind)
	bool require_all = false;         // a test that cannot run here fails
	bool restart_silent_starts = false; // a launcher that now and then runs nothing (Wine)
	int random_cases = 2000;
	unsigned long long seed = 20261218;
};

Target &target();

// `text` with every "\n" written as `line_end`: the target's, unless told.
std::string with_line_ends(std::string_view text, std::string_view line_end = target().line_end);

enum class Console { Pipes, Terminal };
// Why the program cannot be given a pseudo-terminal here (no /dev/pts in
// a build chroot, say), or "" if it can.
std::string no_terminal();
// The size of the pseudo-terminal, as the program sees it.
constexpr int terminal_rows = 24;
constexpr int terminal_columns = 80;
enum class Input { Pipe, Closed };
enum class Output { Pipe, Closed, DevFull, ReaderGone, FileSizeLimit };

struct Options {
	Console console = Console::Pipes;
	Input input = Input::Pipe;
	Output output = Output::Pipe;
	bool nonblocking_input = false;   // standard input left non-blocking, as another program may leave it
	unsigned long memory_limit = 0;   // the program's address space in bytes (RLIMIT_AS); 0: no limit
	std::vector<std::string> arguments;
	std::vector<std::string> environment; // NAME=value, over this process's
};

// One start of the program.  Typed bytes are written while the output is
// read, so neither side can block the other.
class Session {
public:
	explicit Session(const Options &options = {});
	~Session();
	Session(const Session &) = delete;
	Session &operator=(const Session &) = delete;

	// Queues bytes for the program's input; each "\n" is Enter, sent as
	// the target's line end over pipes and as a carriage return, as a
	// keyboard sends it, to a terminal.
	void type(std::string_view bytes);
	// Queues `count` copies of one character that is not a line end,
	// written as they go and never held whole: a number longer than
	// this process could hold.
	void type_run(std::size_t count, char repeated);
	// Closes the program's input once the queued bytes are written.
	void end_input();

	// Reads until the output is as long as `expected`, differs from it,
	// has ended, or a timeout passes; returns all output so far.
	const std::string &read_until(std::string_view expected);
	// Reads until `done` holds for the output so far, the output has
	// ended, or a timeout passes; returns all output so far.  The limit
	// is generous: a read ends as soon as the output is complete or
	// wrong, so only a program that stops writing waits it out.
	const std::string &read_until(const std::function<bool(const std::string &)> &done);
	// Where the last read ran out of time with the program still running:
	// how long it waited, to tell a late prompt from a wrong one; else "".
	std::string timed_out() const;
	// True if the program is still running after a short while in which
	// it was given nothing new: it waits for input.
	bool waiting();
	// Waits for the program to end and for its output to close; returns
	// "exit N" or "signal N (name)" (with what kept the output open, if
	// something did), or "still running after N ms" (of processor time
	// where it kept the processor busy).
	std::string finish();

	const std::string &output() const { return output_; }

private:
	using Clock = std::chrono::steady_clock;
	void start();
	void stop();
	// Where the target asks for it: a start that ended without writing a
	// byte, though its output could be read, is made once more with all
	// that was typed so far.  A program that never writes stays a failure.
	bool restart_silent_start();
	// Moves output and input, and notes the program's end, until done
	// says so or the deadline passes.
	void pump_until(Clock::time_point deadline, const std::function<bool(const Session &)> &done);
	// Waits at most until the deadline for output, for room in the input,
	// or for the program's end, and moves what is ready.
	void pump_once(Clock::time_point deadline);
	void read_output();
	void write_input();
	void watch();
	void reap();
	// A time limit of `ms`, and as much more for each megabyte typed (a
	// number of hundreds of megabytes), for the target's speed.
	std::chrono::milliseconds scaled(int ms, double per_megabyte_typed = 0) const;
	// The processor time the program has used so far; 0 where /proc
	// cannot tell.
	std::chrono::milliseconds cpu_time() const;

	pid_t pid_ = -1;
	int status_ = 0;
	bool ended_ = false;
	int in_ = -1;
	int out_ = -1;
	int pidfd_ = -1;
	bool terminal_ = false;
	bool close_input_ = false;
	Options options_;
	bool restarted_ = false;
	// What is typed, in order: a text, or a run of one character.
	struct Piece {
		std::string text;
		std::size_t run = 0;
		char repeated = 0;
	};
	std::chrono::milliseconds::rep read_waited_ms_ = 0; // the last read's wait, where it ran out
	std::vector<Piece> typed_; // everything queued for the input, for a restart
	std::size_t typed_bytes_ = 0;
	std::deque<Piece> pending_;
	std::string output_;
};

} // namespace absval_test
