#pragma once
// A change a session makes to the terminal besides what the terminal library does, and what undoes it.
#include <string>

namespace quellix {

struct TerminalModeChange {
    std::string enter; // written once the session has started
    std::string leave; // written on every way out
};

} // namespace quellix
