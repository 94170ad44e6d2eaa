// Quellix: reads the command line and starts the session it asks for (app/sessions.cpp).
#include "app/sessions.hpp"
#include "app/terminate.hpp"
#include "cli/command_line.hpp"
#include "platform/terminal.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit statuses: 0 the game's own end, 1 no terminal to play on (or the text of --help, --version
// or --check that could not be written), 2 a faulty command line, 70 an internal error; a signal
// that ends the game gives 128 + its number. Replays: 2 also for a file that cannot be recorded
// into or played, 1 for a --check that disagrees, 74 for a replay that could not be written in
// full (a recording, a continued game or an asciicast).
constexpr int statusNoTerminal = 1;
constexpr int statusUsage = 2;
constexpr int statusInternalError = 70;

} // namespace

int main(int argc, char** argv) {
    std::set_terminate(quellix_terminate);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = quellix::parseCommandLine(arguments);
    if (const auto* fault = std::get_if<quellix::CommandLineError>(&parsed)) {
        std::fprintf(stderr, "quellix: %s (try 'quellix --help')\n", fault->message.c_str());
        return statusUsage;
    }
    try {
        return quellix::runSession(std::get<quellix::CommandLine>(parsed));
    } catch (const quellix::ReplayRefused& refused) {
        std::fprintf(stderr, "quellix: %s\n", refused.what());
        return statusUsage;
    } catch (const quellix::TerminalUnavailable& unavailable) {
        std::fprintf(stderr, "quellix: %s\n", unavailable.what());
        return statusNoTerminal;
    } catch (const std::exception& fault) {
        // The terminal is back to normal by now: the session ended while the fault unwound.
        std::fprintf(stderr, "quellix: internal error: %s\n", fault.what());
        return statusInternalError;
    }
}
