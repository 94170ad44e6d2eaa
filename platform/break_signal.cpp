#include "platform/break_signal.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quellix {
namespace {

volatile std::sig_atomic_t breakWriteEnd = -1;
struct sigaction previousAction {};

extern "C" void recordBreak(int) {
    const int savedErrno = errno;
    const char mark = 1;
    // A full pipe already holds more breaks than anyone will take: dropping this one is fine.
    [[maybe_unused]] const ssize_t written = write(breakWriteEnd, &mark, 1);
    errno = savedErrno;
}

bool inheritedIgnored(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

} // namespace

BreakSignal::BreakSignal() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    if (inheritedIgnored(SIGINT)) return;

    breakWriteEnd = writeEnd_;
    struct sigaction action {};
    action.sa_handler = recordBreak;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked wait returns and looks at the pipe
    sigaction(SIGINT, &action, &previousAction);
    installed_ = true;
}

BreakSignal::~BreakSignal() {
    if (installed_) sigaction(SIGINT, &previousAction, nullptr);
    breakWriteEnd = -1;
    close(readEnd_);
    close(writeEnd_);
}

bool BreakSignal::take() noexcept {
    char mark = 0;
    return read(readEnd_, &mark, 1) == 1;
}

void BreakSignal::discard() noexcept {
    while (take()) {
    }
}

} // namespace quellix
