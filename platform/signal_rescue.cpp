#include "platform/signal_rescue.hpp"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace quellix {
namespace {

// Every signal whose own action ends the process and that can be caught (SIGINT is the break's;
// SIGKILL and SIGSTOP cannot be). Those that are someone asking the game to end, not a fault in it:
// one ignored on purpose (nohup, a trap) stays ignored, and the end leaves no core file behind
// (SIGQUIT's, SIGXCPU's and SIGXFSZ's own action would). The crash signals keep their core file,
// for whoever looks into the crash. The real-time signals end the process too: they are added at
// start, their range being the C library's.
struct RescuedSignal {
    int number;
    bool asksToEnd;
};

constexpr std::array<RescuedSignal, 21> namedSignals{{
    {SIGTERM, true}, {SIGHUP, true},    {SIGQUIT, true},  {SIGUSR1, true},   {SIGUSR2, true}, {SIGALRM, true},
    {SIGPIPE, true}, {SIGXFSZ, true},   {SIGXCPU, true},  {SIGVTALRM, true}, {SIGPROF, true}, {SIGIO, true},
    {SIGPWR, true},  {SIGSTKFLT, true}, {SIGSEGV, false}, {SIGBUS, false},   {SIGFPE, false}, {SIGABRT, false},
    {SIGILL, false}, {SIGTRAP, false},  {SIGSYS, false},
}};

// Room for every signal number there is.
constexpr std::size_t mostSignals = NSIG;

// Everything the handler needs, prepared beforehand: it may only make async-signal-safe calls.
termios shellSettings{};
std::array<char, 512> resetBytes{};
std::size_t resetLength = 0;
std::array<RescuedSignal, mostSignals> rescuedSignals{};
std::size_t rescuedCount = 0;
std::array<struct sigaction, mostSignals> previousActions{};
std::array<bool, mostSignals> installed{};
rlimit noCoreFile{};

bool asksToEnd(int signal) noexcept {
    for (std::size_t i = 0; i < rescuedCount; ++i)
        if (rescuedSignals[i].number == signal) return rescuedSignals[i].asksToEnd;
    return false;
}

// Its own stack, so that even a stack overflow gets the terminal back.
alignas(16) std::array<char, 64 * 1024> rescueStack{};

extern "C" void rescueTerminal(int signal) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, resetBytes.data(), resetLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &shellSettings);
    // Not on POSIX's list of safe calls, but on Linux a bare system call that takes no lock.
    if (asksToEnd(signal)) setrlimit(RLIMIT_CORE, &noCoreFile);

    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    // Blocked while this handler runs: it ends the process as soon as the handler returns (a crash
    // signal also comes again from the faulting instruction).
    raise(signal);
}

bool inheritedIgnored(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void listRescuedSignals() {
    rescuedCount = 0;
    for (const RescuedSignal& named : namedSignals) rescuedSignals[rescuedCount++] = named;
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX && rescuedCount < rescuedSignals.size(); ++realTime)
        rescuedSignals[rescuedCount++] = {realTime, true};
}

} // namespace

SignalRescue::SignalRescue(const termios& settings, const std::string& resetSequence) {
    shellSettings = settings;
    resetLength = std::min(resetSequence.size(), resetBytes.size());
    std::memcpy(resetBytes.data(), resetSequence.data(), resetLength);
    getrlimit(RLIMIT_CORE, &noCoreFile);
    noCoreFile.rlim_cur = 0; // the hard limit stays as it is
    listRescuedSignals();

    stack_t stack{};
    stack.ss_sp = rescueStack.data();
    stack.ss_size = rescueStack.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = rescueTerminal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < rescuedCount; ++i) sigaddset(&action.sa_mask, rescuedSignals[i].number);
    action.sa_flags = SA_ONSTACK;

    for (std::size_t i = 0; i < rescuedCount; ++i) {
        const RescuedSignal& rescued = rescuedSignals[i];
        if (rescued.asksToEnd && inheritedIgnored(rescued.number)) continue;
        installed[i] = sigaction(rescued.number, &action, &previousActions[i]) == 0;
    }
}

SignalRescue::~SignalRescue() {
    for (std::size_t i = 0; i < rescuedCount; ++i) {
        if (installed[i]) sigaction(rescuedSignals[i].number, &previousActions[i], nullptr);
        installed[i] = false;
    }
}

} // namespace quellix
