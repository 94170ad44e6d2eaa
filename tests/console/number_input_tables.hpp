#pragma once
// The tables of typed numeric answers: each line and the single it reads as, or the fault it gives.
// The unit tests check every row; the cross-target number check reads every line on both builds.
#include "console/number_input.hpp"

#include <span>
#include <string>

namespace quellix::tables {

struct ValueRow {
    const char* label;
    std::string typed;
    Single value;
};

struct FaultRow {
    const char* label;
    std::string typed;
    NumberFault fault;
};

inline const ValueRow exampleAnswers[] = {
    {"7", "7", 7},
    {"blanks around", "  7  ", 7},
    {"a blank inside", "1 2", 12},
    {"an empty line", "", 0},
    {"a lone minus", "-", 0},
    {"a lone e", "e", 0},
    {"-3", "-3", -3},
    {"+2", "+2", 2},
    {"2.5", "2.5", 2.5f},
    {".5", ".5", 0.5f},
    {"1e2", "1e2", 100},
    {"1D2", "1D2", 100},
    {"5!", "5!", 5},
    {"&H1F", "&H1F", 31},
    {"&17", "&17", 15},
};

inline const ValueRow decimalShapes[] = {
    {"a lone point", ".", 0},
    {"a lone d", "d", 0},
    {"blanks only", "   ", 0},
    {"a lone plus", "+", 0},
    {"blanks in every part", " - 1 2 . 5 e - 1 ", -1.25f},
    {"a point at the end", "3.", 3},
    {"1.e2", "1.e2", 100},
    {"an exponent letter without digits", "4E", 4},
    {"an exponent sign without digits", "4e+", 4},
    {"E upper case", "2E3", 2000},
    {"d lower case, negative exponent", "25d-1", 2.5f},
    {"leading zeros", "000042", 42},
    {"a long exponent of zeros", "3e0000000000000000000001", 30},
    {"0.1 is the nearest single", "0.1", 0.1f},
    {"0.3 is the nearest single", "0.3", 0.3f},
    {"16777217 ties to the even single", "16777217", 16777216.0f},
    {"16777219 ties to the even single", "16777219", 16777220.0f},
};

inline const ValueRow typeCharacterAnswers[] = {
    {"#", "5#", 5},
    {"! after a fraction", "2.5!", 2.5f},
    {"% at the top of its range", "32767%", 32767},
    {"% at the bottom of its range", "-32768%", -32768},
    {"% after a point and a zero", "12.0%", 12},
    {"% after an exponent", "1e3%", 1000},
    {"& at the top of its range", "2147483647&", 2147483648.0f},
    {"& at the bottom of its range", "-2147483648&", -2147483648.0f},
    {"a blank before the type character", "5 %", 5},
    {"blanks after the type character", "5&   ", 5},
    {"a type character alone", "!", 0},
};

inline const ValueRow otherBaseAnswers[] = {
    {"&HFFFF is 16 bits, so -1", "&HFFFF", -1},
    {"&H8000", "&H8000", -32768},
    {"&H7FFF", "&H7FFF", 32767},
    {"&H10000 has 17 bits", "&H10000", 65536},
    {"&HFFFFFFFF is 32 bits, so -1", "&HFFFFFFFF", -1},
    {"&H80000000", "&H80000000", -2147483648.0f},
    {"&H7FFFFFFF to the nearest single", "&H7FFFFFFF", 2147483648.0f},
    {"leading zeros do not make it wider", "&H0000FFFF", -1},
    {"lower-case h and digits", "&hff", 255},
    {"&O", "&O17", 15},
    {"&o 16 bits", "&o177777", -1},
    {"& with octal digits", "&777", 511},
    {"& alone", "&", 0},
    {"&H without digits", "&H", 0},
    {"leading blanks and a type character", "  &H1F%", 31},
    {"& type character after &H", "&HFFFFFFFF&", -1},
};

inline const FaultRow notNumbers[] = {
    {"abc", "abc", NumberFault::Redo},
    {"12abc", "12abc", NumberFault::Redo},
    {"1,2", "1,2", NumberFault::Redo},
    {"two numbers with junk", "1 2 3 x", NumberFault::Redo},
    {"two signs", "+-3", NumberFault::Redo},
    {"two points", "1.2.3", NumberFault::Redo},
    {"two exponents", "1e2e3", NumberFault::Redo},
    {"a point in the exponent", "1e2.5", NumberFault::Redo},
    {"two type characters", "1!!", NumberFault::Redo},
    {"a digit after the type character", "5%3", NumberFault::Redo},
    {"a sign before &", "-&H10", NumberFault::Redo},
    {"no blanks inside &H", "&H 1F", NumberFault::Redo},
    {"8 is no octal digit", "&8", NumberFault::Redo},
    {"G is no hex digit", "&H1G", NumberFault::Redo},
    {"a double quote", "\"5\"", NumberFault::Redo},
    {"a tab", "5\t", NumberFault::Redo},
};

inline const FaultRow overflowAnswers[] = {
    {"1E40", "1E40", NumberFault::Overflow},
    {"-1E40", "-1E40", NumberFault::Overflow},
    {"too large for a double too", "1E400", NumberFault::Overflow},
    {"a huge exponent", "1e99999999999999999999", NumberFault::Overflow},
    {"400 digits", std::string(400, '9'), NumberFault::Overflow},
    {"just above the halfway point past the largest single", "3.40282357e38", NumberFault::Overflow},
    {"more than 32 bits of hex", "&H100000000", NumberFault::Overflow},
    {"many octal digits", "&7777777777777777777777777", NumberFault::Overflow},
    {"found while the number is read, before the junk", "1E40abc", NumberFault::Overflow},
};

inline const FaultRow typeMismatchAnswers[] = {
    {"70000%", "70000%", NumberFault::TypeMismatch},
    {"32768%", "32768%", NumberFault::TypeMismatch},
    {"-32769%", "-32769%", NumberFault::TypeMismatch},
    {"1.5%", "1.5%", NumberFault::TypeMismatch},
    {"32767.0001% is not whole, though its single is", "32767.0001%", NumberFault::TypeMismatch},
    {"2147483648&", "2147483648&", NumberFault::TypeMismatch},
    {"-2147483649&", "-2147483649&", NumberFault::TypeMismatch},
    {"0.5&", "0.5&", NumberFault::TypeMismatch},
    {"&H10000%", "&H10000%", NumberFault::TypeMismatch},
    {"checked before the junk after it", "70000%x", NumberFault::TypeMismatch},
};

inline const ValueRow tinyAnswers[] = {
    {"1e-50", "1e-50", 0},
    {"-1e-50 is 0, not -0", "-1e-50", 0},
    {"too small for a double", "1e-400", 0},
    {"a huge negative exponent", "5e-99999999999999", 0},
    {"below half the smallest single", "7e-46", 0},
    {"the smallest single", "1e-45", bitCast<Single>(0x00000001u)},
    {"the largest single", "3.40282356e38", bitCast<Single>(0x7F7FFFFFu)},
    {"-0", "-0", 0},
};

inline const ValueRow longDigitAnswers[] = {
    {"18 digits", "123456789012345678", 123456789012345678.0f},
    {"a 19th digit before the point multiplies by 10", "1234567890123456789", 1234567890123456780.0f},
    {"five more digits before the point", "10000000000000000099999", 1e22f},
    {"digits after the 18th after the point are dropped", "1.00000000000000000999", 1},
    {"leading zeros before the point do not count", "00000000000000000000007", 7},
    {"leading zeros after the point do not count", "0.000000000000000000001234", 1.234e-21f},
    {"zeros after the first digit do count", "1.00000000000000000000001e5", 100000},
};

// Every table above, for going through all their lines.
inline const std::span<const ValueRow> valueTables[] = {exampleAnswers,   decimalShapes, typeCharacterAnswers,
                                                        otherBaseAnswers, tinyAnswers,   longDigitAnswers};
inline const std::span<const FaultRow> faultTables[] = {notNumbers, overflowAnswers, typeMismatchAnswers};

} // namespace quellix::tables
