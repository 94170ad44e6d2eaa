// Numeric input: any line either gives one single or asks again, "Overflow" and "Type mismatch" only
// where the rules allow them; and every single's number text reads back to a single that prints the
// same text.
//
// The input is the typed line; its first four bytes are also taken as the bits of a single.
#include "console/number_input.hpp"
#include "console/number_text.hpp"
#include "fuzz/property_check.hpp"
#include "fuzz/typed_line.hpp"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::fuzz {
namespace {

std::string describe(std::string_view line, NumberField field) {
    static constexpr const char* faults[] = {"None", "Redo", "Overflow", "TypeMismatch"};
    std::string text = "line " + visible(line) + " gave " + faults[static_cast<int>(field.fault)];
    if (field.fault == NumberFault::None) text += " " + std::to_string(field.value);
    return text;
}

bool sameOutcome(NumberField a, NumberField b) {
    if (a.fault != b.fault) return false;
    return a.fault != NumberFault::None ||
           std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal line of the simple shape: blanks at either end, and inside the mantissa only between
// two digits; an optional sign, digits with at most one point, an optional exponent (E, e, D or d,
// an optional sign, digits), and an optional type character. For these the value is known exactly.
struct PlainDecimal {
    long double value;  // of the digits, before the store rule
    bool whole;         // no fraction part
    bool wholeUnclear;  // whole at one of double and working precision only: not judged
    char typeCharacter; // 0 when there is none
};

std::optional<PlainDecimal> plainDecimal(std::string_view line) {
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string_view::npos) return PlainDecimal{0, true, false, 0};
    const std::size_t end = line.find_last_not_of(' ') + 1;

    // The mantissa, with the 18-digit rule: further digits before the point count as zeros, further
    // digits after it are dropped.
    std::string mantissa = "0";
    if (line[i] == '+' || line[i] == '-') mantissa.insert(0, 1, line[i++]);
    bool point = false;
    int significant = 0;
    for (; i < end; ++i) {
        const char c = line[i];
        if (isDigit(c)) {
            if (significant > 0 || c != '0') ++significant;
            if (significant <= 18) mantissa += c;
            else if (!point) mantissa += '0';
        } else if (c == '.' && !point) {
            point = true;
            mantissa += c;
        } else if (c == ' ' && isDigit(line[i - 1]) && i + 1 < end && isDigit(line[i + 1])) {
            continue; // a blank between two digits is ignored
        } else {
            break;
        }
    }
    // The exponent; beyond six digits the value is 0 or overflows whatever they are.
    std::string exponent = "0";
    if (i < end && (line[i] == 'E' || line[i] == 'e' || line[i] == 'D' || line[i] == 'd')) {
        ++i;
        if (i < end && (line[i] == '+' || line[i] == '-')) exponent.insert(0, 1, line[i++]);
        std::size_t digits = 0;
        for (; i < end && isDigit(line[i]); ++i) {
            if (digits == 0 && line[i] == '0') continue;
            if (++digits <= 6) exponent += line[i];
        }
        if (digits > 6) exponent.replace(exponent.find('0'), std::string::npos, "0999999");
    }
    char typeCharacter = 0;
    if (i < end && (line[i] == '!' || line[i] == '#' || line[i] == '%' || line[i] == '&')) typeCharacter = line[i++];
    if (i != end) return std::nullopt;

    const std::string number = mantissa + "e" + exponent;
    const long double value = std::strtold(number.c_str(), nullptr);
    const double inDouble = static_cast<double>(value);
    const bool whole = value == std::floor(value);
    return PlainDecimal{value, whole, whole != (inDouble == std::floor(inDouble)), typeCharacter};
}

// Between these two magnitudes a line may round down to the largest single or overflow; the fuzzer
// does not judge that band.
constexpr long double surelyFits = 3.4028e38L;
constexpr long double surelyOverflows = 3.4029e38L;

void checkPlainDecimal(std::string_view line, NumberField field) {
    const std::optional<PlainDecimal> plain = plainDecimal(line);
    if (!plain) return;
    const long double magnitude = std::fabs(plain->value);
    const bool integerType = plain->typeCharacter == '%' || plain->typeCharacter == '&';
    if (magnitude > surelyOverflows) {
        require(field.fault == NumberFault::Overflow || (integerType && field.fault == NumberFault::TypeMismatch),
                "a number beyond the single range overflows", describe(line, field));
        return;
    }
    if (magnitude > surelyFits) return;

    if (integerType) {
        if (plain->wholeUnclear) return;
        const long double low = plain->typeCharacter == '%' ? -32768.0L : -2147483648.0L;
        const long double high = plain->typeCharacter == '%' ? 32767.0L : 2147483647.0L;
        const bool fits = plain->whole && plain->value >= low && plain->value <= high;
        require(field.fault == (fits ? NumberFault::None : NumberFault::TypeMismatch),
                "% and & accept exactly the whole numbers of their range", describe(line, field));
        if (!fits) return;
    }
    require(field.fault == NumberFault::None, "a plain decimal number is accepted", describe(line, field));
    const float expected = static_cast<float>(static_cast<double>(plain->value));
    const float tolerance = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
    require(std::fabs(field.value - expected) <= tolerance, "a plain decimal number reads as its value",
            describe(line, field) + ", expected " + std::to_string(expected));
}

void checkLine(std::string_view line) {
    const NumberField field = readNumberField(line);
    const bool typed = line.find_first_of("%&") != std::string_view::npos;
    if (field.fault == NumberFault::TypeMismatch) {
        require(typed, "Type mismatch only for a line with % or &", describe(line, field));
    }
    if (field.fault == NumberFault::Overflow) {
        require(line.find_first_of("0123456789&") != std::string_view::npos, "Overflow only for a line with digits",
                describe(line, field));
    }
    if (field.fault == NumberFault::None) {
        require(std::isfinite(field.value), "an accepted number is finite", describe(line, field));
        require(line.find(',') == std::string_view::npos, "a comma is never accepted", describe(line, field));
        require(line.find_first_not_of(" 0123456789+-.EeDd!#%&HhOoABCDEFabcdef") == std::string_view::npos,
                "an accepted line holds only number characters", describe(line, field));
    }

    // Blanks at either end of the line never change what it gives.
    const std::string padded = " " + std::string(line) + "  ";
    const NumberField paddedField = readNumberField(padded);
    require(sameOutcome(field, paddedField), "blanks at either end change nothing",
            describe(line, field) + "; padded " + describe(padded, paddedField));

    // An unsigned decimal number and its negation give opposite values.
    const std::size_t first = line.find_first_not_of(' ');
    if (field.fault == NumberFault::None && first != std::string_view::npos && !typed &&
        (isDigit(line[first]) || line[first] == '.')) {
        const std::string negated = "-" + std::string(line.substr(first));
        const NumberField negatedField = readNumberField(negated);
        require(negatedField.fault == NumberFault::None && negatedField.value == -field.value,
                "a minus sign negates the value", describe(line, field) + "; " + describe(negated, negatedField));
    }

    if (!typed || line.find('&', first) != first) checkPlainDecimal(line, field);
}

// Whether no single lies nearer to the decimal value than y does.
bool isNearestSingle(Single y, long double decimal) {
    const long double distance = std::fabs(static_cast<long double>(y) - decimal);
    const Single below = std::nextafter(y, -INFINITY);
    const Single above = std::nextafter(y, INFINITY);
    return std::fabs(static_cast<long double>(below) - decimal) >= distance &&
           (std::isinf(above) || std::fabs(static_cast<long double>(above) - decimal) >= distance);
}

// print(read(print(x))) == print(x). Seven digits cannot always name a single: just below a power
// of ten the singles can lie further apart than the seven-digit steps, and then the single nearest
// to the text prints one step lower (1E+28 reads as 9999999442119689768320106496, which prints as
// 9.999999E+27). There the reading must still give the nearest single, and the text it prints must
// then be stable.
void checkRoundTrip(Single value) {
    const std::string text = numberText(value);
    require(text.size() <= 14, "a number text has at most 14 characters", visible(text));
    require((text.front() == ' ' || text.front() == '-') && text.back() == ' ',
            "a number text is a sign character, digits and a blank", visible(text));
    const NumberField field = readNumberField(text);
    require(field.fault == NumberFault::None, "a number text reads back", describe(text, field));
    const std::string again = numberText(field.value);
    if (again == text) return;
    const long double decimal = std::strtold(text.c_str(), nullptr);
    require(isNearestSingle(field.value, decimal), "a number text reads back to a single with the same text",
            describe(text, field) + " which prints as " + visible(again));
    const NumberField second = readNumberField(again);
    require(second.fault == NumberFault::None && numberText(second.value) == again,
            "a number text that names no single of its own settles after one reading",
            describe(text, field) + " which prints as " + visible(again));
}

} // namespace
} // namespace quellix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quellix::fuzz;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (canBeTyped(line)) checkLine(line);

    const quellix::NumberField field = quellix::readNumberField(line);
    if (field.fault == quellix::NumberFault::None) checkRoundTrip(field.value);
    if (size >= 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        const auto value = std::bit_cast<quellix::Single>(bits);
        if (std::isfinite(value)) checkRoundTrip(value);
    }
    return 0;
}
