// Writes the game's keys (console/key_names) as JSON for the page tests, which press them in the
// browser: each key's name, its byte for a character key, and how a keyboard makes it, the name
// of the key pressed alone and the modifiers held with it.
//
//   quellix_key_names FILE
#include "console/key_names.hpp"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + '"';
}

std::string entry(quellix::Key key) {
    std::string json = "{\"name\": " + quoted(quellix::keyName(key));
    if (key.name == quellix::KeyName::Character) json += ", \"byte\": " + std::to_string(key.byte);
    if (const std::optional<quellix::KeyPress> press = quellix::pressOf(key)) {
        json += ", \"base\": " + quoted(quellix::keyName(press->base)) + ", \"modifiers\": [";
        std::string held;
        if (press->modifiers & quellix::modifier::shift) held += ", \"Shift\"";
        if (press->modifiers & quellix::modifier::ctrl) held += ", \"Ctrl\"";
        if (press->modifiers & quellix::modifier::alt) held += ", \"Alt\"";
        json += (held.empty() ? held : held.substr(2)) + "]";
    }
    return json + "}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quellix_key_names FILE\n");
        return 2;
    }
    std::string json = "{\"keys\": [\n";
    const std::vector<quellix::Key> keys = quellix::everyKey();
    for (std::size_t i = 0; i < keys.size(); ++i) json += "  " + entry(keys[i]) + (i + 1 < keys.size() ? ",\n" : "\n");
    json += "]}\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << json;
    return file.good() ? 0 : 1;
}
