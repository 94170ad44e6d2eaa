#include "console/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace quellix {
namespace {

constexpr int shownDigits = 7;  // the most digits a number text shows
constexpr int exactDigits = 16; // the decimal form the seven digits are rounded from
constexpr int widestPlain = 7;  // whole numbers up to 9999999 and fractions down to .0000001 print plain

// A small text built in place: the number text is at most 14 characters, so it is built on the stack
// and handed over in one piece that fits the string's own small buffer. The room is more than any
// text needs; a character past it would be dropped, never written outside.
class TextBuffer {
public:
    void put(char c) noexcept {
        if (length_ < static_cast<int>(sizeof text_)) {
            text_[length_++] = c;
        }
    }
    void put(const char* from, int count) noexcept {
        for (int i = 0; i < count; ++i) {
            put(from[i]);
        }
    }
    void putZeros(int count) noexcept {
        for (int i = 0; i < count; ++i) {
            put('0');
        }
    }
    char* end() noexcept { return text_ + length_; }
    char* limit() noexcept { return text_ + sizeof text_; }
    void advanceTo(char* newEnd) noexcept { length_ = static_cast<int>(newEnd - text_); }
    std::string text() const { return std::string(text_, static_cast<std::size_t>(length_)); }

private:
    char text_[24] = {};
    int length_ = 0;
};

// The digits of a number text: count digits D (1 to 7, the last one not zero) and the power of ten
// of the last one, so that the value is D × 10^power.
struct ShownDigits {
    char digit[shownDigits] = {};
    int count = 0;
    int power = 0;
};

// Step 2: the decimal form of the magnitude rounded to 16 significant digits, then rounded to seven:
// an eighth digit of 5 or more rounds up, away from zero, and the carry may run through all seven.
ShownDigits roundedDigits(Single magnitude) noexcept {
    // "d.ddddddddddddddde+XX": the conversion is exact and correctly rounded, from the single's
    // exact value widened to double.
    char form[32];
    const auto written = std::to_chars(form, form + sizeof form, static_cast<double>(magnitude),
                                       std::chars_format::scientific, exactDigits - 1);
    const char* exponentSign = form + exactDigits + 2; // after the digits, the point and the 'e'
    int exponent = 0;
    std::from_chars(exponentSign + 1, written.ptr, exponent);
    if (*exponentSign == '-') {
        exponent = -exponent;
    }

    ShownDigits shown;
    shown.digit[0] = form[0];
    for (int i = 1; i < shownDigits; ++i) {
        shown.digit[i] = form[i + 1];
    }
    const char eighth = form[shownDigits + 1];
    if (eighth >= '5') {
        int at = shownDigits - 1;
        while (at >= 0 && shown.digit[at] == '9') {
            shown.digit[at--] = '0';
        }
        if (at >= 0) {
            ++shown.digit[at];
        } else { // 9999999 carried into 10000000
            shown.digit[0] = '1';
            ++exponent;
        }
    }

    shown.count = shownDigits;
    while (shown.count > 1 && shown.digit[shown.count - 1] == '0') {
        --shown.count;
    }
    shown.power = exponent - (shown.count - 1);
    return shown;
}

// Step 3: the first digit, the point and the other digits if there are any, "E", the sign and the
// exponent with at least two digits.
void putExponentForm(TextBuffer& out, const ShownDigits& shown) noexcept {
    out.put(shown.digit[0]);
    if (shown.count > 1) {
        out.put('.');
        out.put(shown.digit + 1, shown.count - 1);
    }
    const int exponent = shown.power + shown.count - 1;
    out.put('E');
    out.put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        out.put('0');
    }
    out.advanceTo(std::to_chars(out.end(), out.limit(), magnitude).ptr);
}

// Step 4: a whole number, digits around a point, or a point, zeros and the digits; never a zero
// before the point.
void putPlainForm(TextBuffer& out, const ShownDigits& shown) noexcept {
    const int wholeDigits = shown.power + shown.count;
    if (shown.power >= 0) {
        out.put(shown.digit, shown.count);
        out.putZeros(shown.power);
    } else if (wholeDigits > 0) {
        out.put(shown.digit, wholeDigits);
        out.put('.');
        out.put(shown.digit + wholeDigits, shown.count - wholeDigits);
    } else {
        out.put('.');
        out.putZeros(-wholeDigits);
        out.put(shown.digit, shown.count);
    }
}

bool needsExponentForm(const ShownDigits& shown) noexcept {
    return shown.power > widestPlain || shown.power < -widestPlain || shown.power + shown.count > widestPlain;
}

// A value no game quantity can hold (no typed answer and no game rule makes one), printed so that it
// is plain to see without breaking the text's shape: the sign character, a word, the blank.
void putNotANumber(TextBuffer& out, Single value) noexcept {
    if (std::isnan(value)) {
        out.put("NaN", 3);
    } else {
        out.put("Inf", 3);
    }
}

} // namespace

std::string numberText(Single value) {
    TextBuffer out;
    // Step 1: the sign character; zero, negative zero included, is a blank and the digit 0.
    out.put(std::signbit(value) && value != 0 && !std::isnan(value) ? '-' : ' ');
    if (value == 0) {
        out.put('0');
    } else if (!std::isfinite(value)) {
        putNotANumber(out, value);
    } else {
        const ShownDigits shown = roundedDigits(std::fabs(value));
        if (needsExponentForm(shown)) {
            putExponentForm(out, shown);
        } else {
            putPlainForm(out, shown);
        }
    }
    // Step 5: one trailing blank.
    out.put(' ');
    return out.text();
}

std::string longText(Long value) {
    TextBuffer out;
    out.put(value < 0 ? '-' : ' ');
    // The magnitude as unsigned, so that the smallest long has one too.
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    out.advanceTo(std::to_chars(out.end(), out.limit(), magnitude).ptr);
    out.put(' ');
    return out.text();
}

} // namespace quellix
