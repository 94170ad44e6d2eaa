#pragma once
// The tables of number texts: each single, given by its bits, and the text it prints as. The unit
// tests check every row; the cross-target number check prints every row on both builds.
#include <cstdint>
#include <span>

namespace quellix::tables {

struct TextRow {
    const char* label;
    std::uint32_t bits; // the exact single
    const char* text;
};

inline const TextRow exampleTexts[] = {
    {"0", 0x00000000, " 0 "},
    {"1", 0x3F800000, " 1 "},
    {"-1", 0xBF800000, "-1 "},
    {"150", 0x43160000, " 150 "},
    {"0.5", 0x3F000000, " .5 "},
    {"-0.5", 0xBF000000, "-.5 "},
    {"0.05", 0x3D4CCCCD, " .05 "},
    {"0.1", 0x3DCCCCCD, " .1 "},
    {"1/3", 0x3EAAAAAB, " .3333333 "},
    {"2/3", 0x3F2AAAAB, " .6666667 "},
    {"1200", 0x44960000, " 1200 "},
    {"2750.5", 0x452BE800, " 2750.5 "},
    {"1234567.8, stored as 1234567.75", 0x4996B43E, " 1234568 "},
    {"9999999", 0x4B18967F, " 9999999 "},
    {"10000000", 0x4B189680, " 1E+07 "},
    {"12345665: the tie rounds up", 0x4B3C6141, " 1.234567E+07 "},
    {"12345678", 0x4B3C614E, " 1.234568E+07 "},
    {"100000000", 0x4CBEBC20, " 1E+08 "},
    {"0.0000001", 0x33D6BF95, " .0000001 "},
    {"0.00000015", 0x34210FB0, " 1.5E-07 "},
    {"0.00000001", 0x322BCC77, " 1E-08 "},
    {"3.4e38", 0x7F7FC99E, " 3.4E+38 "},
};

inline const TextRow halfwayTexts[] = {
    {"1234567.375, below the tie", 0x4996B43B, " 1234567 "},
    {"1234567.5, the tie", 0x4996B43C, " 1234568 "},
    {"1234568.5, a tie with an even seventh digit", 0x4996B444, " 1234569 "},
    {"-1234567.5, away from zero", 0xC996B43C, "-1234568 "},
    {"12345664", 0x4B3C6140, " 1.234566E+07 "},
    {"12345666", 0x4B3C6142, " 1.234567E+07 "},
    {"2.00000048, below 2.0000005", 0x40000002, " 2 "},
    {"2.00000072, above 2.0000005", 0x40000003, " 2.000001 "},
};

inline const TextRow carryTexts[] = {
    {"0.0099999998, the single nearest 0.01", 0x3C23D70A, " .01 "},
    {"9.9999995e-17", 0x24E69594, " 1E-16 "},
    {"-9.9999995e-33", 0x8A4FB11E, "-1E-32 "},
    {"0.99999994 has an eighth digit of 4", 0x3F7FFFFF, " .9999999 "},
};

inline const TextRow formTexts[] = {
    {".0123456 ends seven places after the point", 0x3C4A4533, " .0123456 "},
    {".01234567 would end eight places after it", 0x3C4A457E, " 1.234567E-02 "},
    {".1234567", 0x3DFCD6DE, " .1234567 "},
    {"123456.7", 0x47F1205A, " 123456.7 "},
    {"the largest single", 0x7F7FFFFF, " 3.402823E+38 "},
    {"the smallest normal single, negative", 0x80800000, "-1.175494E-38 "},
    {"the smallest single", 0x00000001, " 1.401298E-45 "},
};

// Either side of where the digits come from: whole numbers beyond 64 bits, fractions whose exact
// digits have 17 or more places (2^-24 ends in a 5 at the 17th), the smallest magnitudes.
inline const TextRow pathTexts[] = {
    {"2^64, twenty digits", 0x5F800000, " 1.844674E+19 "},
    {"2^127, thirty-nine digits", 0x7F000000, " 1.701412E+38 "},
    {"2^-24, a tie at the 17th digit", 0x33800000, " 5.960464E-08 "},
    {"just below 2^-20, the smallest with all 24 bits on the whole-number path", 0x357FFFFF, " 9.536743E-07 "},
    {"just below 2^-21, past it", 0x34FFFFFF, " 4.768371E-07 "},
    {"a subnormal single", 0x00400000, " 5.877472E-39 "},
    {"the smallest single, negative", 0x80000001, "-1.401298E-45 "},
};

// Every table above, for going through all their rows.
inline const std::span<const TextRow> textTables[] = {exampleTexts, halfwayTexts, carryTexts, formTexts, pathTexts};

} // namespace quellix::tables
