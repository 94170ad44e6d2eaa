#include "console/console.hpp"

#include "console/number_input.hpp"
#include "console/number_text.hpp"
#include "console/text_field.hpp"

#include <chrono>
#include <optional>
#include <utility>

namespace quellix {

namespace {

constexpr std::string_view answerMark = "? ";
constexpr std::string_view redoMessage = "Redo from start";
constexpr std::string_view breakMark = "*Break*";
constexpr std::string_view breakMessage = "Hit any key to return to system";
// Long enough for the player to see the break message before a key can end the program.
constexpr std::chrono::milliseconds breakPause{500};
constexpr int zoneWidth = 14;

// What a field rule makes of an edited line: taken, or the retry lines, with a message line first when
// there is one.
struct Verdict {
    bool taken;
    std::string_view message;
};
constexpr Verdict taken{true, {}};
constexpr Verdict retry(std::string_view message = {}) { return {false, message}; }

constexpr Verdict verdictOf(NumberFault fault) {
    switch (fault) {
    case NumberFault::None: return taken;
    case NumberFault::Redo: return retry();
    case NumberFault::Overflow: return retry("Overflow");
    case NumberFault::TypeMismatch: return retry("Type mismatch");
    }
    return retry();
}

} // namespace

Console::Console(Keyboard& keyboard, Clock& clock, Display& display)
    : keyboard_(keyboard), clock_(clock), display_(display), random_(clock) {}

void Console::clearScreen() { screen_.clear(); }

void Console::printText(std::string_view text, EndMark mark) {
    // The fit rule: an item that does not fit in what is left of a begun line starts on the next one.
    const int used = screen_.cursorColumn() - 1;
    if (used > 0 && text.size() > static_cast<std::size_t>(ScreenModel::columns - used)) screen_.lineBreak();
    writeCharacters(text);
    applyEndMark(mark);
}

void Console::printNumber(Single value, EndMark mark) { printText(numberText(value), mark); }

void Console::printLong(Long value, EndMark mark) { printText(longText(value), mark); }

// The prompt and "? " go through the character step alone: the fit rule does not apply to them.
template <typename FieldRule>
void Console::readAnswer(std::string_view prompt, FieldRule takeField) {
    for (;;) {
        writeCharacters(prompt);
        writeCharacters(answerMark);
        editLine();
        // From wherever Enter left the cursor, so that the next output starts below the answer.
        screen_.lineBreak();
        const Verdict verdict = takeField(editor_.line());
        if (verdict.taken) return;
        showRetryLines(verdict.message);
    }
}

std::string Console::inputText(std::string_view prompt) {
    std::string field;
    readAnswer(prompt, [&field](std::string_view line) {
        std::optional<std::string> read = readTextField(line);
        if (!read) return retry();
        field = std::move(*read);
        return taken;
    });
    return field;
}

Single Console::inputNumber(std::string_view prompt) {
    Single value = 0;
    readAnswer(prompt, [&value](std::string_view line) {
        const NumberField field = readNumberField(line);
        value = field.value;
        return verdictOf(field.fault);
    });
    return value;
}

void Console::waitForKey() {
    // Ctrl+Break is taken out of the buffer without ending the wait; every other key ends it.
    while (readKey().name == KeyName::Break) {
    }
}

void Console::endProgram() {
    present();
    throw ProgramEnd{0};
}

void Console::present() { display_.present(screen_); }

void Console::editLine() {
    editor_.begin();
    for (;;) {
        switch (editor_.handle(readKey())) {
        case LineEditor::Outcome::Editing: break;
        case LineEditor::Outcome::Refused: display_.bell(); break;
        case LineEditor::Outcome::Entered: return;
        case LineEditor::Outcome::Break: breakProgram();
        }
    }
}

// The line break after the answer has already been made, so an empty line stands above the message.
void Console::showRetryLines(std::string_view message) {
    screen_.lineBreak();
    if (!message.empty()) {
        writeCharacters(message);
        screen_.lineBreak();
    }
    writeCharacters(redoMessage);
    screen_.lineBreak();
}

void Console::breakProgram() {
    editor_.moveToEnd();
    writeCharacters(breakMark);
    screen_.lineBreak();
    writeCharacters(breakMessage);
    present();
    clock_.pause(breakPause);
    keyboard_.discardTypedAhead();
    readKey(); // not echoed: any key ends the program
    screen_.lineBreak();
    endProgram();
}

Key Console::readKey() {
    present();
    return keyboard_.nextKey();
}

void Console::writeCharacters(std::string_view text) noexcept {
    for (char c : text) screen_.writeCharacter(static_cast<std::uint8_t>(c));
}

void Console::applyEndMark(EndMark mark) noexcept {
    switch (mark) {
    case EndMark::Newline: screen_.lineBreak(); return;
    case EndMark::Stay: return;
    case EndMark::NextZone: {
        // Blanks up to the next zone when a whole zone still fits after it; otherwise the next line.
        const int used = screen_.cursorColumn() - 1;
        const int pad = zoneWidth - used % zoneWidth;
        if (used + pad + zoneWidth <= ScreenModel::columns) {
            for (int i = 0; i < pad; ++i) screen_.writeCharacter(' ');
        } else if (used > 0) {
            screen_.lineBreak();
        }
        return;
    }
    }
}

} // namespace quellix
