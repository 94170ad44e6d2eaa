#pragma once
// The text console every page is drawn on and every answer read from.
#include "console/devices.hpp"
#include "console/line_editor.hpp"
#include "console/numbers.hpp"
#include "console/random.hpp"
#include "console/screen_model.hpp"

#include <string>
#include <string_view>

namespace quellix {

enum class EndMark { Newline, Stay, NextZone };

// Ending the program is an event, not an exit: endProgram throws it, the screen loop catches it and
// returns, and main tears the terminal down and exits with the status. Deliberately not a
// std::exception, so that no catch-all for errors swallows it.
struct ProgramEnd {
    int exitStatus = 0;
};

class Console {
public:
    Console(Keyboard& keyboard, Clock& clock, Display& display);
    // The line editor works on this console's own screen model, so a copy would edit the wrong one.
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void clearScreen();
    void printText(std::string_view text, EndMark mark);
    void printNumber(Single value, EndMark mark);
    void printLong(Long value, EndMark mark);

    // Prompt, "? ", one edited line, the line break; asks again with the retry lines until the line
    // holds one acceptable field, and returns it.
    std::string inputText(std::string_view prompt);
    Single inputNumber(std::string_view prompt);

    // Waits for one key and discards it; prints nothing. Ctrl+Break is swallowed, Ctrl+C is a key.
    void waitForKey();

    [[noreturn]] void endProgram();

    // Shows the screen model on the display (also done before every key read).
    void present();

    Random& random() noexcept { return random_; }
    const ScreenModel& screen() const noexcept { return screen_; }

private:
    // The answer steps that inputText and inputNumber share; `takeField` judges each edited line.
    template <typename FieldRule>
    void readAnswer(std::string_view prompt, FieldRule takeField);
    void editLine();
    void showRetryLines(std::string_view message);
    [[noreturn]] void breakProgram();
    // Every key read goes through here, so that the screen is shown before each wait.
    Key readKey();
    void writeCharacters(std::string_view text) noexcept;
    void applyEndMark(EndMark mark) noexcept;

    Keyboard& keyboard_;
    Clock& clock_;
    Display& display_;
    ScreenModel screen_;
    LineEditor editor_{screen_};
    Random random_;
};

} // namespace quellix
