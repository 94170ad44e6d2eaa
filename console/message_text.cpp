#include "console/message_text.hpp"

#include "console/escaped_text.hpp"

namespace quellix {

std::string withControlBytesEscaped(std::string_view word) {
    return escapedText(word, {.plain = Escaping::Plain::AllButControls});
}

std::string quotedWord(std::string_view word) { return '\'' + withControlBytesEscaped(word) + '\''; }

} // namespace quellix
