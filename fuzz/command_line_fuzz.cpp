// The program's command line on any words. What it promises:
//   - every command line is accepted or refused, never a fault;
//   - a refusal is one line: a message that is not empty and holds no control character;
//   - an accepted command line round-trips: written back as the words its options take (the option,
//     then its value) and read again, it is the same command line;
//   - an accepted --speed is a number from 0 to 1000.
//
// The input: the words, each ended by a zero byte (the last one by the end of the input).
#include "cli/command_line.hpp"
#include "fuzz/property_check.hpp"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace quellix;
using namespace quellix::fuzz;

std::string shown(const std::vector<std::string_view>& words) {
    std::string text;
    for (const std::string_view word : words) text += visible(word) + " ";
    return text;
}

// The shortest plain decimal that reads back as `value`.
std::string decimal(double value) {
    char text[400];
    const auto [end, fault] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    require(fault == std::errc{}, "a speed can be written out", std::to_string(value));
    return {text, end};
}

// The words that ask for `line`: each of its options and value, in the parser's own terms.
std::vector<std::string> wordsOf(const CommandLine& line) {
    using Action = CommandLine::Action;
    std::vector<std::string> words;
    switch (line.action) {
    case Action::Play:
    case Action::ShowHelp:
    case Action::ShowVersion: break;
    case Action::Record: words = {"--record", line.recordFile}; break;
    case Action::Replay: words = {"--replay", line.replayFile}; break;
    case Action::Continue: words = {"--continue", line.continueFile}; break;
    }
    // --help and --version leave what was given before them as it is: they come last.
    const bool shows = line.action == Action::ShowHelp || line.action == Action::ShowVersion;
    if (shows) {
        if (!line.recordFile.empty()) words.insert(words.end(), {"--record", line.recordFile});
        if (!line.replayFile.empty()) words.insert(words.end(), {"--replay", line.replayFile});
        if (!line.continueFile.empty()) words.insert(words.end(), {"--continue", line.continueFile});
    }
    if (line.speed) words.insert(words.end(), {"--speed", decimal(*line.speed)});
    if (line.check) words.emplace_back("--check");
    if (line.asciicastGiven) words.push_back("--asciicast=" + line.asciicastFile);
    if (line.action == Action::ShowHelp) words.emplace_back("--help");
    if (line.action == Action::ShowVersion) words.emplace_back("--version");
    return words;
}

bool same(const CommandLine& a, const CommandLine& b) {
    return a.action == b.action && a.recordFile == b.recordFile && a.replayFile == b.replayFile &&
           a.continueFile == b.continueFile && a.asciicastFile == b.asciicastFile &&
           a.asciicastGiven == b.asciicastGiven && a.speed == b.speed && a.check == b.check;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        if (end > start || end < input.size()) words.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    const auto parsed = parseCommandLine(words);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        require(!error->message.empty(), "a refusal says why", [&] { return shown(words); });
        for (const char c : error->message) {
            const auto byte = static_cast<unsigned char>(c);
            require(byte >= 0x20 && byte != 0x7F, "a refusal is one line of visible text",
                    [&] { return visible(error->message) + " for " + shown(words); });
        }
        return 0;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (line.speed)
        require(*line.speed >= 0 && *line.speed <= 1000, "a speed is from 0 to 1000", [&] { return shown(words); });

    const std::vector<std::string> again = wordsOf(line);
    const std::vector<std::string_view> againWords(again.begin(), again.end());
    const auto reread = parseCommandLine(againWords);
    require(std::holds_alternative<CommandLine>(reread) && same(std::get<CommandLine>(reread), line),
            "an accepted command line reads back the same from its options", [&] {
                return shown(words) + "written back as " + shown(againWords) +
                       (std::holds_alternative<CommandLineError>(reread)
                            ? "refused: " + std::get<CommandLineError>(reread).message
                            : "");
            });
    return 0;
}
