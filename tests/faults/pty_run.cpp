// Plays the terminal for a program on a pseudo-terminal of its own, then goes away under it.
//
// Usage: pty_run plain|controlling PROGRAM PAGE ANSWER NEXT_PAGE
//
// Starts PROGRAM on a new 80x25 pseudo-terminal, waits until its output holds PAGE, types ANSWER,
// waits until the output holds NEXT_PAGE and closes the terminal's side. `controlling` makes the
// terminal the program's controlling one, so that closing it sends SIGHUP; with `plain` nothing
// is sent and the program's input is simply at its end. Prints one line: the exit status (128 + n
// for a signal, as a shell gives it), the milliseconds from the close to the end, and the CPU time
// the program used in all in milliseconds. Exits 1 when the program does not behave (no page, or
// still running seconds after the close).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace quellix {
namespace {

using Clock = std::chrono::steady_clock;
// Only a fault reaches it: generous, for a machine busy with other work.
constexpr auto deadline = std::chrono::seconds(30);

pid_t watchedChild = 0;

// The deadline after the close: the program is killed, and pty_run gives up.
void onDeadline(int) {
    kill(watchedChild, SIGKILL);
    static constexpr char message[] = "pty_run: still running after the terminal closed\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

[[noreturn]] void giveUp(const char* what) {
    std::fprintf(stderr, "pty_run: %s\n", what);
    std::exit(1);
}

struct Terminal {
    int master = -1;
    std::string slaveName;
};

Terminal openTerminal() {
    Terminal terminal;
    terminal.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.master < 0 || grantpt(terminal.master) != 0 || unlockpt(terminal.master) != 0)
        giveUp("no pseudo-terminal");
    terminal.slaveName = ptsname(terminal.master);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(terminal.master, TIOCSWINSZ, &size);
    return terminal;
}

// In the child: the terminal as standard input, output and error, then the program.
[[noreturn]] void runOn(const Terminal& terminal, bool controlling, const char* program) {
    if (controlling) setsid();
    const int slave = open(terminal.slaveName.c_str(), O_RDWR | (controlling ? 0 : O_NOCTTY));
    if (slave < 0) _exit(126);
    if (controlling) ioctl(slave, TIOCSCTTY, 0);
    for (int standard = 0; standard < 3; ++standard) dup2(slave, standard);
    if (slave > 2) close(slave);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
}

// Reads the program's output until it holds TEXT.
void awaitOutput(int master, std::string& output, std::string_view text) {
    const auto end = Clock::now() + deadline;
    while (output.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) giveUp("the page never came");
        pollfd watched{master, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) giveUp("the program closed its terminal");
        output.append(buffer, static_cast<std::size_t>(got));
    }
}

int shellStatus(int status) { return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); }

long milliseconds(const timeval& time) { return time.tv_sec * 1000L + time.tv_usec / 1000L; }

} // namespace
} // namespace quellix

int main(int argc, char** argv) {
    using namespace quellix;
    if (argc != 6) giveUp("usage: pty_run plain|controlling PROGRAM PAGE ANSWER NEXT_PAGE");
    const bool controlling = std::strcmp(argv[1], "controlling") == 0;

    const Terminal terminal = openTerminal();
    const pid_t child = fork();
    if (child < 0) giveUp("cannot fork");
    if (child == 0) runOn(terminal, controlling, argv[2]);

    std::string output;
    awaitOutput(terminal.master, output, argv[3]);
    const std::string_view answer = argv[4];
    if (write(terminal.master, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
        giveUp("cannot type the answer");
    awaitOutput(terminal.master, output, argv[5]);

    close(terminal.master);
    const auto closed = Clock::now();
    // Waits for the end itself, so that the time is the program's, not that of a poll noticing it.
    watchedChild = child;
    std::signal(SIGALRM, onDeadline);
    alarm(static_cast<unsigned>(deadline.count()));
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) giveUp("cannot wait for the program");
    alarm(0);
    const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed).count();
    std::printf("%d %lld %ld\n", shellStatus(status), static_cast<long long>(ended),
                milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    return 0;
}
