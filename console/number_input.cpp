#include "console/number_input.hpp"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quellix {
namespace {

constexpr int significantDigits = 18; // the digits that make up a typed number's value
// Far beyond any double's range, small enough that sums of two never overflow: every power of ten
// is held to it as it grows.
constexpr long powerLimit = 100000;

// The line as it is read, one character at a time; 0 stands for the end of the line.
class Cursor {
public:
    explicit Cursor(std::string_view line) noexcept : line_(line) {}
    char peek() const noexcept { return at_ < line_.size() ? line_[at_] : '\0'; }
    bool atEnd() const noexcept { return at_ >= line_.size(); }
    void advance() noexcept { ++at_; }
    bool take(char c) noexcept {
        if (atEnd() || line_[at_] != c) {
            return false;
        }
        ++at_;
        return true;
    }
    bool takeEither(char upper, char lower) noexcept { return take(upper) || take(lower); }
    void skipBlanks() noexcept {
        while (take(' ')) {
        }
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

long heldToLimit(long power) noexcept {
    return power > powerLimit ? powerLimit : power < -powerLimit ? -powerLimit : power;
}

unsigned digitValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return 99; // no digit in any base
}

// A number read so far: its value in double precision, or the fault that stops the reading.
struct Reading {
    NumberFault fault = NumberFault::None;
    double value = 0;
};

// Step 2: & with H for hexadecimal, O or nothing for octal, and digits without blanks. A result of
// at most 16 bits is a signed 16-bit number, one of 17 to 32 bits a signed 32-bit number; a result
// of more than 32 bits is too large, like a decimal number beyond a single.
Reading readBasedNumber(Cursor& cursor) noexcept {
    cursor.advance(); // the ampersand
    unsigned base = 8;
    if (cursor.takeEither('H', 'h')) {
        base = 16;
    } else {
        cursor.takeEither('O', 'o');
    }
    std::uint64_t result = 0;
    bool tooLarge = false;
    while (digitValue(cursor.peek()) < base) {
        result = result * base + digitValue(cursor.peek());
        if (result > 0xFFFFFFFFu) {
            tooLarge = true;
            result = 0; // the remaining digits are still part of the number
        }
        cursor.advance();
    }
    if (tooLarge) {
        return {NumberFault::Overflow, 0};
    }
    if (result <= 0xFFFFu) {
        return {NumberFault::None, static_cast<double>(static_cast<std::int16_t>(result))};
    }
    return {NumberFault::None, static_cast<double>(static_cast<std::int32_t>(result))};
}

// A decimal number as typed: the first 18 significant digits and the power of ten that applies to
// them, from the point, the further digits before the point and the exponent.
struct DecimalNumber {
    bool negative = false;
    char digits[significantDigits] = {};
    int count = 0;
    long power = 0;
};

// Step 3a: the digits with at most one point. Leading zeros do not count; a digit beyond the 18th
// still multiplies by 10 before the point and is ignored after it. Blanks are ignored throughout.
void readMantissa(Cursor& cursor, DecimalNumber& number) noexcept {
    bool afterPoint = false;
    for (;; cursor.skipBlanks()) {
        const char c = cursor.peek();
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            const bool leadingZero = c == '0' && number.count == 0;
            if (number.count < significantDigits) {
                if (!leadingZero) {
                    number.digits[number.count++] = c;
                }
                if (afterPoint) {
                    number.power = heldToLimit(number.power - 1);
                }
            } else if (!afterPoint) {
                number.power = heldToLimit(number.power + 1);
            }
        } else {
            return;
        }
        cursor.advance();
    }
}

// Step 3b: E or D in either case, an optional sign and digits; a letter without digits means 0.
void readExponent(Cursor& cursor, DecimalNumber& number) noexcept {
    if (!cursor.takeEither('E', 'e') && !cursor.takeEither('D', 'd')) {
        return;
    }
    cursor.skipBlanks();
    const bool negative = cursor.take('-');
    if (!negative) {
        cursor.take('+');
    }
    long exponent = 0;
    for (cursor.skipBlanks(); cursor.peek() >= '0' && cursor.peek() <= '9'; cursor.skipBlanks()) {
        exponent = heldToLimit(exponent * 10 + (cursor.peek() - '0'));
        cursor.advance();
    }
    number.power = heldToLimit(number.power + (negative ? -exponent : exponent));
}

// Step 3: an optional sign, the digits, the exponent. The number ends at the first character that
// cannot continue it; missing parts count as nothing.
DecimalNumber readDecimalNumber(Cursor& cursor) noexcept {
    DecimalNumber number;
    number.negative = cursor.take('-');
    if (!number.negative) {
        cursor.take('+');
    }
    cursor.skipBlanks();
    readMantissa(cursor, number);
    readExponent(cursor, number);
    cursor.skipBlanks();
    return number;
}

// The exact value of the digits times the power of ten, correctly rounded to double: the digits are
// written out again as "DDDDe±P" and converted in one step, whatever the locale. A value beyond double
// precision is too large (the conversion gives infinity); one below it reads as 0.
Reading valueOf(const DecimalNumber& number) noexcept {
    if (number.count == 0) {
        return {NumberFault::None, 0};
    }
    char canonical[significantDigits + 16];
    char* end = canonical;
    for (int i = 0; i < number.count; ++i) {
        *end++ = number.digits[i];
    }
    *end++ = 'e';
    end = std::to_chars(end, canonical + sizeof canonical, number.power).ptr;

    double magnitude = 0;
    fast_float::from_chars(canonical, end, magnitude);
    if (std::isinf(magnitude)) {
        return {NumberFault::Overflow, 0};
    }
    return {NumberFault::None, number.negative ? -magnitude : magnitude};
}

// Step 4: an optional type character. ! and # go with any number; % only with a whole number from
// -32768 to 32767, & only with one from -2147483648 to 2147483647.
NumberFault readTypeCharacter(Cursor& cursor, double value) noexcept {
    const bool whole = value == std::floor(value);
    if (cursor.take('%')) {
        return whole && value >= -32768.0 && value <= 32767.0 ? NumberFault::None : NumberFault::TypeMismatch;
    }
    if (cursor.take('&')) {
        return whole && value >= -2147483648.0 && value <= 2147483647.0 ? NumberFault::None : NumberFault::TypeMismatch;
    }
    if (!cursor.take('!')) {
        cursor.take('#');
    }
    return NumberFault::None;
}

// Step 6: the double-precision value to the nearest single. Beyond the largest single the number is
// too large; below the smallest it reads as 0 (never as -0) or as the nearest tiny single.
// The largest single and the halfway point above it (which rounds to the even, infinite, side).
constexpr double largestSingle = std::numeric_limits<Single>::max();
constexpr double beyondLargestSingle = 0x1.ffffffp+127;

NumberField toNearestSingle(double value) noexcept {
    const double magnitude = std::fabs(value);
    if (magnitude >= beyondLargestSingle) {
        return {NumberFault::Overflow, 0};
    }
    if (magnitude > largestSingle) { // the conversion itself is only defined inside the range
        return {NumberFault::None, static_cast<Single>(std::copysign(largestSingle, value))};
    }
    const auto single = static_cast<Single>(value);
    return {NumberFault::None, single == 0 ? 0.0f : single};
}

NumberField faulty(NumberFault fault) noexcept { return {fault, 0}; }

} // namespace

// The field rule for a numeric answer, in its six steps. The faults are met in the order of the
// steps: a number too large as it is read, then the type character, then anything after it.
NumberField readNumberField(std::string_view line) noexcept {
    Cursor cursor(line);
    // Step 1: leading blanks.
    cursor.skipBlanks();
    // Steps 2 and 3: a number in another base, or a decimal number.
    const Reading number = cursor.peek() == '&' ? readBasedNumber(cursor) : valueOf(readDecimalNumber(cursor));
    if (number.fault != NumberFault::None) {
        return faulty(number.fault);
    }
    const NumberField answer = toNearestSingle(number.value);
    if (answer.fault != NumberFault::None) {
        return answer;
    }
    // Step 4: the type character, checked against the number as read in double precision.
    cursor.skipBlanks();
    if (const NumberFault typeFault = readTypeCharacter(cursor, number.value); typeFault != NumberFault::None) {
        return faulty(typeFault);
    }
    // Step 5: nothing but blanks up to the end of the line.
    cursor.skipBlanks();
    if (!cursor.atEnd()) {
        return faulty(NumberFault::Redo);
    }
    // Step 6: the answer.
    return answer;
}

} // namespace quellix
