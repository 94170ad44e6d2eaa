#pragma once
// Words from outside (an argument, a file name) as a message line on a terminal shows them.
#include <string>
#include <string_view>

namespace quellix {

// The word with its control bytes (0 to 31 and 127) as \xNN, every other byte as it is (UTF-8
// stays readable): the message stays one line and sends the terminal nothing but text.
std::string withControlBytesEscaped(std::string_view word);

// The same in single quotes: 'a\x0ab'.
std::string quotedWord(std::string_view word);

} // namespace quellix
