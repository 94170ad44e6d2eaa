#pragma once
// The number text forms: a sign character (a blank unless negative), the digits, one trailing blank.
#include "console/numbers.hpp"

#include <string>

namespace quellix {

std::string numberText(Single value); // at most 14 characters, so it never leaves the small-string buffer
std::string longText(Long value);

} // namespace quellix
