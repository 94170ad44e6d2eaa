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

std::vector<const char*> keySequences() {
    // The cast is the one term.h's own capability macros make: the description comes first in a
    // TERMINAL. Its extended strings follow the standard ones, their names after the names of the
    // extended booleans and numbers.
    const TERMTYPE& description = *reinterpret_cast<const TERMTYPE*>(cur_term);
    const int firstExtended = description.num_Strings - description.ext_Strings;
    const char* const* extendedNames = description.ext_Names + description.ext_Booleans + description.ext_Numbers;
    std::vector<const char*> sequences;
    const auto keep = [&](const char* name, const char* text) {
        const bool present = text != nullptr && text != reinterpret_cast<const char*>(std::intptr_t{-1});
        if (name != nullptr && name[0] == 'k' && present) sequences.push_back(text);
    };
    for (int i = 0; i < firstExtended && strnames[i] != nullptr; ++i) keep(strnames[i], description.Strings[i]);
    for (int i = 0; i < description.ext_Strings; ++i) keep(extendedNames[i], description.Strings[firstExtended + i]);
    return sequences;
}

int firstFreeKeyCode() {
    const TERMTYPE& description = *reinterpret_cast<const TERMTYPE*>(cur_term);
    return KEY_MAX + 1 + description.ext_Strings;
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
