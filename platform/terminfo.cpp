#include "platform/terminfo.hpp"

// term.h defines macros named after every capability (lines, columns, ...): it stays in this file.
#include <curses.h>
#include <term.h>

#include <cstdint>

namespace quellix::terminfo {
namespace {

std::string* collected = nullptr;

int collect(int byte) {
    collected->push_back(static_cast<char>(byte));
    return byte;
}

// tputs works out the padding; the bytes are gathered instead of written.
std::string withPadding(const char* text) {
    std::string bytes;
    collected = &bytes;
    tputs(text, 1, collect);
    collected = nullptr;
    return bytes;
}

const char* capability(const char* name) {
    const char* text = tigetstr(name);
    const bool absent = text == nullptr || text == reinterpret_cast<const char*>(std::intptr_t{-1});
    return absent ? nullptr : text;
}

} // namespace

std::string sequence(const char* name) {
    const char* text = capability(name);
    return text ? withPadding(text) : std::string{};
}

std::string withParameter(const char* name, int value) {
    const char* text = capability(name);
    if (!text) return {};
    const char* worked = tiparm(text, value);
    return worked ? withPadding(worked) : std::string{};
}

std::vector<NamedKeyCode> extendedKeyCodes() {
    std::vector<NamedKeyCode> codes;
    constexpr int unnamedRunToStop = 64;
    for (int code = KEY_MAX + 1, unnamed = 0; unnamed < unnamedRunToStop; ++code) {
        const char* name = keyname(code);
        if (name == nullptr) {
            ++unnamed;
            continue;
        }
        unnamed = 0;
        codes.push_back({code, name});
    }
    return codes;
}

std::vector<std::string> keyCapabilityNames(const std::vector<NamedKeyCode>& extended) {
    std::vector<std::string> names;
    for (int i = 0; strnames[i] != nullptr; ++i)
        if (strnames[i][0] == 'k' && capability(strnames[i])) names.emplace_back(strnames[i]);
    for (const NamedKeyCode& named : extended)
        if (named.name[0] == 'k' && capability(named.name)) names.emplace_back(named.name);
    return names;
}

std::string cursorTo(int row, int column) {
    const char* address = capability("cup");
    if (!address) return {};
    const char* moved = tiparm(address, row, column);
    return moved ? withPadding(moved) : std::string{};
}

Description describeTerminal(int descriptor) {
    TERMINAL* const current = cur_term;
    int found = 0;
    if (setupterm(nullptr, descriptor, &found) != OK) {
        set_curterm(current);
        return Description::Unknown;
    }
    const bool canShowPage = capability("cup") != nullptr && capability("clear") != nullptr;
    del_curterm(set_curterm(current));
    return canShowPage ? Description::Usable : Description::CannotShowPage;
}

} // namespace quellix::terminfo
