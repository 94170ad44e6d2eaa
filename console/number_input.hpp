#pragma once
// The field rule for a numeric answer.
#include "console/numbers.hpp"

#include <string_view>

namespace quellix {

enum class NumberFault {
    None,         // the line holds one acceptable number
    Redo,         // not acceptable: the retry lines alone
    Overflow,     // "Overflow", then the retry lines
    TypeMismatch, // "Type mismatch", then the retry lines
};

struct NumberField {
    NumberFault fault = NumberFault::None;
    Single value = 0; // meaningful only when fault is None
};

NumberField readNumberField(std::string_view line) noexcept;

} // namespace quellix
