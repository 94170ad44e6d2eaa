#include "console/time_of_day.hpp"

#include <gtest/gtest.h>

namespace quellix {
namespace {

struct TimeRow {
    const char* text;
    int hours, minutes, seconds, hundredths;
};

TEST(TimeOfDay, ReadsEveryPartAtItsBounds) {
    const TimeRow rows[] = {
        {"00:00:00.00", 0, 0, 0, 0},
        {"23:59:59.99", 23, 59, 59, 99},
        {"12:34:56.78", 12, 34, 56, 78},
        {"09:08:07.06", 9, 8, 7, 6},
    };
    for (const TimeRow& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<TimeOfDay> time = readTimeOfDay(row.text);
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->hours, row.hours);
        EXPECT_EQ(time->minutes, row.minutes);
        EXPECT_EQ(time->seconds, row.seconds);
        EXPECT_EQ(time->hundredths, row.hundredths);
        // The text form is the one that was read.
        EXPECT_EQ(timeOfDayText(*time), row.text);
    }
}

TEST(TimeOfDay, RefusesAnythingButTwoDigitsEachWithinItsRange) {
    const char* const refused[] = {
        "",
        "24:00:00.00",
        "12:60:00.00",
        "12:00:60.00",
        "1:02:03.04",
        "01:02:03.4",
        "01:02:03.045",
        "12:-1:00.00",
        "12:+1:00.00",
        "-1:00:00.00",
        "12:34:56,78",
        "12.34:56.78",
        "ab:cd:ef.gh",
        " 1:02:03.04",
        "01:02:03.0 ",
        "0x:00:00.00",
        "12:34:56.78\n",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readTimeOfDay(text).has_value());
    }
}

} // namespace
} // namespace quellix
