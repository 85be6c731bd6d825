#pragma once
// The test date as people type it and as tests store it: month/day/year.

#include <optional>
#include <string>
#include <string_view>

namespace kvl {

struct TestDate {
    int year = 2000, month = 1, day = 1;
    std::string text; // mm/dd/yy
    int ordinal() const { return year * 10000 + month * 100 + day; }
};

// Why a text is not a test date, so a caller can say so in its own words.
enum class DateFault { Separators, MonthOrDay, Year };

struct DateReading {
    std::optional<TestDate> date;
    DateFault fault = DateFault::Separators; // when there is no date
};

// Reads "month/day/year" (`separator` instead of "/" when given), spaces around each part
// allowed. Month and day take 1 or 2 digits: month 1-12, day up to 30 for April, June, September
// and November, 29 for February (in any year), 31 otherwise. The year takes 2 digits, 00-50 being
// 2000-2050 and 51-99 1951-1999, or 4 digits from 1970 to 2100.
DateReading readTestDate(std::string_view text, char separator = '/');

} // namespace kvl
