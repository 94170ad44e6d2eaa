#include "console/number_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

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
    void advanceTo(const char* newEnd) noexcept { length_ = static_cast<int>(newEnd - text_); }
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

// Sets the seven digits of `sevenDigits` (1000000 to 9999999) and strips the trailing zeros.
// `leading` is the power of ten of the first digit.
ShownDigits shownFrom(std::uint32_t sevenDigits, int leading) noexcept {
    ShownDigits shown;
    for (int i = shownDigits - 1; i >= 0; --i) {
        shown.digit[i] = static_cast<char>('0' + sevenDigits % 10);
        sevenDigits /= 10;
    }
    shown.count = shownDigits;
    while (shown.count > 1 && shown.digit[shown.count - 1] == '0') {
        --shown.count;
    }
    shown.power = leading - (shown.count - 1);
    return shown;
}

// The eighth digit rule on a 16-digit form given as a whole number (10^15 to 10^16 - 1): an eighth
// digit of 5 or more rounds the seven up, and 9999999 carries into 1000000 one power higher.
ShownDigits sevenOfSixteen(std::uint64_t sixteen, int leading) noexcept {
    constexpr std::uint64_t belowSeven = 1000000000; // the nine digits after the seventh
    auto seven = static_cast<std::uint32_t>(sixteen / belowSeven);
    if (sixteen % belowSeven >= belowSeven / 2) {
        ++seven;
    }
    if (seven == 10000000) {
        return shownFrom(1000000, leading + 1);
    }
    return shownFrom(seven, leading);
}

// Step 2 on the C library's decimal form, "%.15e": "d.ddddddddddddddde±XX", exact and correctly
// rounded from the single's value widened to double. Its point is the locale's, so only its digits
// and its exponent are read. Slow (the library works with big integers), so it serves only the tiny
// magnitudes that the whole-number form below cannot hold.
ShownDigits roundedDigitsOfForm(Single magnitude) noexcept {
    char form[48];
    const int written = std::snprintf(form, sizeof form, "%.15e", static_cast<double>(magnitude));
    const char* const end = form + (written > 0 && written < static_cast<int>(sizeof form) ? written : 0);
    std::uint64_t sixteen = 0;
    const char* at = form;
    for (; at < end && *at != 'e'; ++at) {
        if (*at >= '0' && *at <= '9') {
            sixteen = sixteen * 10 + static_cast<std::uint64_t>(*at - '0');
        }
    }
    int exponent = 0;
    if (end - at > 2) { // 'e', the sign, the digits
        std::from_chars(at + 2, end, exponent);
        if (at[1] == '-') {
            exponent = -exponent;
        }
    }
    return sevenOfSixteen(sixteen, exponent);
}

__extension__ using Whole = unsigned __int128; // 128 bits hold every whole single and m × 5^s up to s = 44

constexpr int mostHalvings = 44; // the largest s for which m × 5^s (m below 2^24) fits in Whole

constexpr std::array<Whole, 39> powersOfTen = [] { // 10^0 to 10^38, the most Whole holds
    std::array<Whole, 39> powers{};
    Whole power = 1;
    for (Whole& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr std::array<Whole, mostHalvings + 1> powersOfFive = [] {
    std::array<Whole, mostHalvings + 1> powers{};
    Whole power = 1;
    for (Whole& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

int decimalDigitsOf(Whole value) noexcept {
    int digits = 1;
    while (digits < static_cast<int>(powersOfTen.size()) && value >= powersOfTen[static_cast<std::size_t>(digits)]) {
        ++digits;
    }
    return digits;
}

// Step 2: the decimal form of the magnitude rounded to 16 significant digits (ties to even), then
// rounded to seven: an eighth digit of 5 or more rounds up, away from zero, and the carry may run
// through all seven. A single is m × 2^q with a whole m below 2^24. For q ≥ 0 it is a whole number;
// for q = -s < 0 it is m × 5^s / 10^s. Either way it is a whole number W times a power of ten, and W
// is rounded exactly with integer arithmetic, never through a binary approximation.
ShownDigits roundedDigits(Single magnitude) noexcept {
    const auto bits = bitCast<std::uint32_t>(magnitude);
    const auto biasedExponent = static_cast<int>(bits >> 23);
    std::uint32_t mantissa = bits & 0x7FFFFFu;
    int q = -149; // a subnormal single: mantissa × 2^-149
    if (biasedExponent != 0) {
        mantissa |= 0x800000u;
        q = biasedExponent - 150;
    }
    while (q < 0 && (mantissa & 1u) == 0) { // fewer halvings, the same value
        mantissa >>= 1;
        ++q;
    }
    if (q < -mostHalvings) {
        return roundedDigitsOfForm(magnitude);
    }
    const Whole whole = q >= 0 ? Whole{mantissa} << q : Whole{mantissa} * powersOfFive[static_cast<std::size_t>(-q)];
    const int decimalShift = q >= 0 ? 0 : q; // the value is whole × 10^decimalShift
    const int digits = decimalDigitsOf(whole);
    const int leading = digits - 1 + decimalShift;
    if (digits <= exactDigits) {
        return sevenOfSixteen(
            static_cast<std::uint64_t>(whole) *
                static_cast<std::uint64_t>(powersOfTen[static_cast<std::size_t>(exactDigits - digits)]),
            leading);
    }
    // More than 16 digits: round to 16, ties to the even one.
    const Whole unit = powersOfTen[static_cast<std::size_t>(digits - exactDigits)];
    auto sixteen = static_cast<std::uint64_t>(whole / unit);
    const Whole rest = whole % unit;
    if (rest > unit / 2 || (rest == unit / 2 && (sixteen & 1u) != 0)) {
        ++sixteen;
    }
    if (sixteen == static_cast<std::uint64_t>(powersOfTen[exactDigits])) {
        return shownFrom(1000000, leading + 1);
    }
    return sevenOfSixteen(sixteen, leading);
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
