#include "console/console.hpp"

#include "console/number_input.hpp"
#include "console/number_text.hpp"

namespace quellix {

// Placeholder definitions until the console is built: enough to print pages, not to read answers.
Console::Console(Keyboard& keyboard, Clock& clock, Display& display)
    : keyboard_(keyboard), clock_(clock), display_(display), random_(clock) {}
void Console::clearScreen() { screen_.clear(); }
void Console::printText(std::string_view text, EndMark mark) {
    for (char c : text) screen_.writeCharacter(static_cast<std::uint8_t>(c));
    if (mark == EndMark::Newline) screen_.lineBreak();
}
void Console::printNumber(Single value, EndMark mark) { printText(numberText(value), mark); }
void Console::printLong(Long value, EndMark mark) { printText(longText(value), mark); }
std::string Console::inputText(std::string_view prompt) {
    printText(prompt, EndMark::Stay);
    printText("? ", EndMark::Stay);
    std::string line;
    for (Key key = keyboard_.nextKey(); !key.isCharacter(keycode::Enter); key = keyboard_.nextKey()) {
        line.push_back(static_cast<char>(key.byte));
        screen_.writeCharacter(key.byte);
    }
    screen_.lineBreak();
    return line;
}
Single Console::inputNumber(std::string_view prompt) { return readNumberField(inputText(prompt)).value; }
void Console::waitForKey() { keyboard_.nextKey(); }
void Console::endProgram() { throw ProgramEnd{0}; }
void Console::present() { display_.present(screen_); }

} // namespace quellix
