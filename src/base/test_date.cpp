/*
 * Parses a month/day/year text into a TestDate, checking separators, then month and day, then
 * year, and reporting the first part that fails so a caller can word its own message. The stored
 * text always uses two digits per part.
 */
#include "base/test_date.hpp"

#include "base/text.hpp"

#include <cctype>

namespace kvl {
namespace {

// A whole number of 1 to `maxDigits` digits and nothing else.
std::optional<int> digitsValue(std::string_view text, std::size_t maxDigits) {
    // Signs, blanks and points are refused, so "+5" or "1.5" is no number; with maxDigits 2, "007"
    // is too long.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string twoDigits(int value) {
    // Only the last two digits are kept, so the year 2000 is written "00".
    std::string text = std::to_string(value % 100);
    return text.size() < 2 ? "0" + text : text;
}

int lastDayOf(int month) {
    // February allows 29 whatever the year, so 2/29/23 passes.
    if (month == 2) return 29;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

} // namespace

DateReading readTestDate(std::string_view text, char separator) {
    const std::string date = trim(text);
    const std::size_t first = date.find(separator);
    // Any text after a third separator stays in the year part and fails there.
    const std::size_t second = first == std::string::npos ? first : date.find(separator, first + 1);
    if (second == std::string::npos) return {std::nullopt, DateFault::Separators};
    const std::string_view all(date);
    const auto month = digitsValue(trim(all.substr(0, first)), 2);
    const auto day = digitsValue(trim(all.substr(first + 1, second - first - 1)), 2);
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > lastDayOf(*month))
        return {std::nullopt, DateFault::MonthOrDay};
    const std::string yearText = trim(all.substr(second + 1));
    const auto year = digitsValue(yearText, 4);
    // A 1- or 3-digit year passes digitsValue but fails this test.
    const bool twoDigitYear = yearText.size() == 2;
    if (!year || !(twoDigitYear || (yearText.size() == 4 && *year >= 1970 && *year <= 2100)))
        return {std::nullopt, DateFault::Year};
    TestDate result;
    result.month = *month;
    result.day = *day;
    // Example: "3/ 7/24" gives 7 March 2024 with text "03/07/24"; "51" becomes 1951.
    result.year = twoDigitYear ? (*year > 50 ? 1900 : 2000) + *year : *year;
    result.text =
        twoDigits(result.month) + "/" + twoDigits(result.day) + "/" + twoDigits(result.year);
    return {result, DateFault::Separators};
}

} // namespace kvl
