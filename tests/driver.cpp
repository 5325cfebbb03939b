// SPDX-License-Identifier: MIT
#include "driver.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace absval_test {

Target &target()
{
	static Target t;
	return t;
}

std::string with_line_ends(std::string_view text, std::string_view line_end)
{
	std::string s;
	for (char c : text) {
		if (c == '\n')
			s += line_end;
		else
			s += c;
	}
	return s;
}

std::string no_terminal()
{
	int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
	if (master < 0)
		return std::string("no pseudo-terminal: /dev/ptmx: ") + std::strerror(errno);
	std::string why;
	const char *name = nullptr;
	if (::grantpt(master) < 0 || ::unlockpt(master) < 0 || (name = ::ptsname(master)) == nullptr) {
		why = std::string("no pseudo-terminal: ") + std::strerror(errno);
	} else {
		int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
		if (slave < 0)
			why = std::string("no pseudo-terminal: ") + name + ": " + std::strerror(errno);
		else
			(void)::close(slave);
	}
	(void)::close(master);
	return why;
}

namespace {

[[noreturn]] void fail(const char *what)
{
	throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void close_fd(int &fd)
{
	if (fd >= 0)
		(void)::close(fd);
	fd = -1;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(char *const argv[], char *const envp[], int in, int out, const Options &o)
{
	// The test process ignores SIGPIPE; the program must start with the
	// defaults, or an ignored signal would hide its own handling of it.
	(void)::signal(SIGPIPE, SIG_DFL);
	(void)::signal(SIGXFSZ, SIG_DFL);
	if (o.console == Console::Pipes) {
		if (o.input == Input::Closed)
			(void)::close(0);
		else
			(void)::dup2(in, 0);
		if (o.output == Output::Closed)
			(void)::close(1);
		else
			(void)::dup2(out, 1);
		if (o.output == Output::FileSizeLimit) {
			struct rlimit none = {0, 0};
			(void)::setrlimit(RLIMIT_FSIZE, &none);
		}
	}
	// As a program that shares the input, a shell or the parent, may
	// leave it: on a terminal, standard output shares the flag too.
	if (o.nonblocking_input)
		(void)::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
	if (o.memory_limit != 0) {
		struct rlimit memory = {o.memory_limit, o.memory_limit};
		(void)::setrlimit(RLIMIT_AS, &memory);
	}
	::execvpe(argv[0], argv, envp);
	static const char msg[] = "cannot start the program under test\n";
	(void)!::write(2, msg, sizeof msg - 1);
	::_exit(127);
}

} // namespace

Session::Session(const Options &options) : options_(options)
{
	start();
}

void Session::start()
{
	const Options &o = options_;
	std::vector<std::string> words = target().command;
	if (words.empty())
		throw std::runtime_error("no program to test: pass --program=PATH");
	words.insert(words.end(), o.arguments.begin(), o.arguments.end());
	std::vector<char *> argv;
	for (auto &w : words)
		argv.push_back(w.data());
	argv.push_back(nullptr);
	// This process's environment, with each added variable in place of one
	// of the same name: getenv takes the first, so an old one would win.
	std::vector<std::string> environment = o.environment;
	std::vector<char *> envp;
	for (char **e = environ; *e != nullptr; ++e) {
		std::string_view entry = *e;
		std::string_view name = entry.substr(0, entry.find('=') + 1);
		bool replaced = std::any_of(environment.begin(), environment.end(),
					    [&](const std::string &added) { return added.rfind(name, 0) == 0; });
		if (!replaced)
			envp.push_back(*e);
	}
	for (auto &e : environment)
		envp.push_back(e.data());
	envp.push_back(nullptr);

	if (o.console == Console::Terminal) {
		terminal_ = true;
		int master = -1;
		winsize size = {};
		size.ws_row = terminal_rows;
		size.ws_col = terminal_columns;
		pid_ = ::forkpty(&master, nullptr, nullptr, &size);
		if (pid_ < 0)
			fail("forkpty");
		if (pid_ == 0)
			exec_child(argv.data(), envp.data(), -1, -1, o);
		in_ = out_ = master;
		watch();
		(void)::fcntl(master, F_SETFL, O_NONBLOCK);
		return;
	}

	int in[2] = {-1, -1}, out[2] = {-1, -1};
	if (::pipe2(in, O_CLOEXEC) < 0 || ::pipe2(out, O_CLOEXEC) < 0)
		fail("pipe2");
	switch (o.output) {
	case Output::DevFull:
		close_fd(out[1]);
		out[1] = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
		if (out[1] < 0)
			fail("/dev/full");
		break;
	case Output::FileSizeLimit: {
		close_fd(out[1]);
		// In the scratch folder that the test is given, as every
		// other tool's files are.
		const char *tmpdir = std::getenv("TMPDIR");
		std::string name = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") +
		                   "/absval-test-XXXXXX";
		out[1] = ::mkostemp(name.data(), O_CLOEXEC);
		if (out[1] < 0)
			fail(("mkostemp in " + name).c_str());
		(void)::unlink(name.c_str());
		break;
	}
	case Output::ReaderGone:
		// Closed before the program starts, so no write can ever land.
		close_fd(out[0]);
		break;
	default:
		break;
	}

	pid_ = ::fork();
	if (pid_ < 0)
		fail("fork");
	if (pid_ == 0)
		exec_child(argv.data(), envp.data(), in[0], out[1], o);
	watch();
	close_fd(in[0]);
	close_fd(out[1]);
	in_ = in[1];
	out_ = out[0];
	if (in_ >= 0)
		(void)::fcntl(in_, F_SETFL, O_NONBLOCK);
	if (out_ >= 0)
		(void)::fcntl(out_, F_SETFL, O_NONBLOCK);
}

Session::~Session()
{
	stop();
}

void Session::stop()
{
	if (!ended_ && pid_ > 0) {
		(void)::kill(pid_, SIGKILL);
		(void)::waitpid(pid_, nullptr, 0);
	}
	if (in_ == out_)
		in_ = -1;
	close_fd(in_);
	close_fd(out_);
	close_fd(pidfd_);
}

bool Session::restart_silent_start()
{
	// Only a start whose output could be read and that wrote not a byte.
	if (!target().restart_silent_starts || restarted_ || options_.output != Output::Pipe ||
	    !ended_ || out_ >= 0 || !output_.empty())
		return false;
	restarted_ = true;
	std::fprintf(stderr, "(the program ended without writing anything: started once more)\n");
	stop();
	pid_ = -1;
	status_ = 0;
	ended_ = false;
	start();
	pending_.assign(typed_.begin(), typed_.end());
	return true;
}

std::chrono::milliseconds Session::scaled(int ms, double per_megabyte_typed) const
{
	double typed_megabytes = static_cast<double>(typed_bytes_) / 1e6;
	return std::chrono::milliseconds(static_cast<long>((ms + per_megabyte_typed * typed_megabytes) * target().time_scale));
}

void Session::type(std::string_view bytes)
{
	std::string converted = with_line_ends(bytes, terminal_ ? "\r" : target().line_end);
	if (converted.empty())
		return;
	typed_bytes_ += converted.size();
	pending_.push_back({converted});
	typed_.push_back({converted});
}

void Session::type_run(std::size_t count, char repeated)
{
	if (count == 0)
		return;
	if (repeated == '\n')
		throw std::logic_error("a run of line ends is typed as text");
	typed_bytes_ += count;
	pending_.push_back({"", count, repeated});
	typed_.push_back({"", count, repeated});
}

void Session::end_input()
{
	if (terminal_) {
		type("\x04"); // the terminal's end-of-file key, at a line start
	} else {
		close_input_ = true;
	}
}

void Session::watch()
{
	pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

void Session::reap()
{
	if (ended_)
		return;
	if (::waitpid(pid_, &status_, WNOHANG) == pid_)
		ended_ = true;
}

void Session::pump_until(Clock::time_point deadline, const std::function<bool(const Session &)> &done)
{
	for (;;) {
		reap();
		if (restart_silent_start())
			continue;
		if (done(*this) || Clock::now() >= deadline)
			return;
		if (!terminal_ && close_input_ && pending_.empty())
			close_fd(in_);
		pump_once(deadline);
	}
}

void Session::pump_once(Clock::time_point deadline)
{
	pollfd fds[3];
	nfds_t n = 0;
	if (pidfd_ >= 0 && !ended_)
		fds[n++] = {pidfd_, POLLIN, 0};
	int in_slot = -1, out_slot = -1;
	if (out_ >= 0) {
		fds[n] = {out_, POLLIN, 0};
		out_slot = static_cast<int>(n++);
	}
	if (in_ >= 0 && !pending_.empty()) {
		if (in_ == out_) {
			fds[out_slot].events |= POLLOUT;
			in_slot = out_slot;
		} else {
			fds[n] = {in_, POLLOUT, 0};
			in_slot = static_cast<int>(n++);
		}
	}
	// The process's end wakes the poll through its pidfd; without one,
	// wake up now and then to notice it.
	auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
	int timeout = static_cast<int>(std::clamp<long>(left.count() + 1, 0, pidfd_ >= 0 ? 1000 : 10));
	if (::poll(fds, n, timeout) < 0 && errno != EINTR)
		fail("poll");

	if (out_slot >= 0 && fds[out_slot].revents != 0)
		read_output();
	if (in_slot >= 0 && in_ >= 0 && (fds[in_slot].revents & (POLLOUT | POLLERR | POLLHUP)) != 0)
		write_input();
}

void Session::read_output()
{
	char buf[65536];
	ssize_t got = ::read(out_, buf, sizeof buf);
	if (got > 0) {
		output_.append(buf, static_cast<std::size_t>(got));
	} else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
		// End of file, or EIO once a terminal's last user has gone.
		if (in_ == out_)
			in_ = -1;
		close_fd(out_);
	}
}

void Session::write_input()
{
	Piece &next = pending_.front();
	static char run[65536];
	const char *bytes = next.text.data();
	std::size_t size = next.text.size();
	if (next.run > 0) {
		size = std::min(next.run, sizeof run);
		std::memset(run, next.repeated, size);
		bytes = run;
	}
	ssize_t put = ::write(in_, bytes, size);
	if (put > 0) {
		if (next.run > 0)
			next.run -= static_cast<std::size_t>(put);
		else
			next.text.erase(0, static_cast<std::size_t>(put));
		if (next.run == 0 && next.text.empty())
			pending_.pop_front();
	} else if (put < 0 && errno != EAGAIN && errno != EINTR) {
		// The program no longer reads: what is left is never read.
		pending_.clear();
		if (!terminal_)
			close_fd(in_);
	}
}

const std::string &Session::read_until(std::string_view expected)
{
	return read_until([expected](const std::string &output) {
		std::size_t n = std::min(output.size(), expected.size());
		return output.size() >= expected.size() || output.compare(0, n, expected, 0, n) != 0;
	});
}

const std::string &Session::read_until(const std::function<bool(const std::string &)> &done)
{
	auto limit = scaled(60000, 1000);
	auto complete = [&done](const Session &r) { return done(r.output_) || (r.ended_ && r.out_ < 0); };
	pump_until(Clock::now() + limit, complete);
	read_waited_ms_ = complete(*this) ? 0 : limit.count();
	return output_;
}

std::string Session::timed_out() const
{
	if (read_waited_ms_ == 0)
		return "";
	return "waited " + std::to_string(read_waited_ms_) + " ms for more output, and none came: the program " +
	       (ended_ ? "had ended, but its output stayed open" : "is still running");
}

bool Session::waiting()
{
	pump_until(Clock::now() + scaled(300), [](const Session &r) { return r.ended_; });
	return !ended_;
}

std::chrono::milliseconds Session::cpu_time() const
{
	std::FILE *file = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
	if (file == nullptr)
		return std::chrono::milliseconds(0);
	char line[1024];
	bool got = std::fgets(line, sizeof line, file) != nullptr;
	std::fclose(file);
	// The command name, in parentheses, may hold blanks: the fields
	// after it are counted from its closing parenthesis.
	const char *after = got ? std::strrchr(line, ')') : nullptr;
	unsigned long user = 0, system = 0;
	if (after == nullptr ||
	    std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
		return std::chrono::milliseconds(0);
	long ticks = ::sysconf(_SC_CLK_TCK);
	return std::chrono::milliseconds(static_cast<long>((user + system) * 1000 / static_cast<unsigned long>(ticks)));
}

std::string Session::finish()
{
	// A busy machine makes the program late, not busy itself: its end is
	// awaited for long, and one that keeps the processor for longer than
	// any dialogue takes fails at once.
	auto limit = scaled(120000, 1000);
	auto busy_limit = scaled(10000, 200);
	bool busy = false;
	pump_until(Clock::now() + limit, [&busy, busy_limit](const Session &r) {
		busy = !r.ended_ && r.cpu_time() > busy_limit;
		return (r.ended_ && r.out_ < 0) || busy;
	});
	if (busy)
		return "still running after " + std::to_string(cpu_time().count()) + " ms of processor time";
	if (!ended_)
		return "still running after " + std::to_string(limit.count()) + " ms";
	std::string ending;
	if (WIFEXITED(status_)) {
		ending = "exit " + std::to_string(WEXITSTATUS(status_));
	} else {
		int sig = WTERMSIG(status_);
		ending = "signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
	}
	// Everything the program wrote, and a terminal echoed, is read before
	// anything is judged: the output ends when the last of its writers
	// has gone.
	if (out_ >= 0) {
		auto rest = scaled(30000);
		pump_until(Clock::now() + rest, [](const Session &r) { return r.out_ < 0; });
		if (out_ >= 0)
			ending += ", and its output was still open " + std::to_string(rest.count()) + " ms later";
	}
	return ending;
}

} // namespace absval_test
