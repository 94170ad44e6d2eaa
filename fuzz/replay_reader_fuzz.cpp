// The replay reader: any bytes are either read as a replay or refused with a line that is in the
// file (or the one after its last, for what is missing at the end) and a message. What is read
// writes out as a text that reads back to the same replay, and plays headless to a verdict whose
// line is in the file too: never a crash or a hang.
#include "fuzz/property_check.hpp"
#include "replay/check.hpp"
#include "replay/replay_format.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quellix;
    using namespace quellix::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto read = replay::readReplay(text);
    if (const auto* error = std::get_if<replay::ReplayError>(&read)) {
        require(error->line >= 1 && error->line <= lines, "a refusal names a line of the file",
                [&] { return "line " + std::to_string(error->line) + " of " + std::to_string(lines) + " in " + visible(text); });
        require(!error->message.empty(), "a refusal says why", visible(text));
        return 0;
    }
    const replay::Replay& replay = std::get<replay::Replay>(read);
    const std::string written = replay::writeReplay(replay);
    const auto again = replay::readReplay(written);
    require(std::holds_alternative<replay::Replay>(again), "a replay written out reads back",
            [&] { return visible(written) + ": " + std::get<replay::ReplayError>(again).message; });
    require(replay::writeReplay(std::get<replay::Replay>(again)) == written, "a replay written out reads back the same",
            [&] { return visible(written); });
    const replay::CheckResult result = replay::checkReplay(replay);
    require(result.line >= 1 && result.line <= lines, "a verdict names a line of the file",
            [&] { return "line " + std::to_string(result.line) + " of " + std::to_string(lines) + ": " + result.message; });
    require((result.outcome == replay::CheckResult::Outcome::Agrees) == result.message.empty(),
            "a verdict says why exactly when the replay does not agree", result.message);
    return 0;
}
