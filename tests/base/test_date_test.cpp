/*
 * Checks readTestDate, which turns month/day/year text into a DateReading that holds either a date
 * or the DateFault that stopped it. A date carries its text rewritten as two-digit fields and an
 * ordinal that packs year, month and day. One test runs accepted inputs through the century rule
 * and a chosen separator. The other maps each malformed text to the fault it should report.
 */
#include "base/test_date.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(readTestDate, ReadsTwoAndFourDigitYearsWithTheCenturyRule) {
    struct Case {
        const char* text;
        const char* rewritten;
        int year, month, day;
    };
    // Two-digit years 00 to 50 become 2000 to 2050 and 51 to 99 become 1951 to 1999, so "7/4/50"
    // reads as 2050 and "7/4/51" as 1951. Four-digit years are kept but rewritten to their last
    // two digits, so "1/1/2100" is stored as "01/01/00". Blanks around each field are accepted.
    const Case cases[] = {
        {"7/4/02", "07/04/02", 2002, 7, 4},      {"07/04/02", "07/04/02", 2002, 7, 4},
        {"7/4/50", "07/04/50", 2050, 7, 4},      {"7/4/51", "07/04/51", 1951, 7, 4},
        {"12/31/99", "12/31/99", 1999, 12, 31},  {"1/1/00", "01/01/00", 2000, 1, 1},
        {"06/13/2026", "06/13/26", 2026, 6, 13}, {"12/31/1970", "12/31/70", 1970, 12, 31},
        {"1/1/2100", "01/01/00", 2100, 1, 1},    {"2/29/2001", "02/29/01", 2001, 2, 29},
        {"4/30/02", "04/30/02", 2002, 4, 30},    {" 7 / 4 / 02 ", "07/04/02", 2002, 7, 4},
    };
    for (const Case& c : cases) {
        const DateReading r = readTestDate(c.text);
        ASSERT_TRUE(r.date) << c.text;
        EXPECT_EQ(c.rewritten, r.date->text) << c.text;
        // The ordinal packs the fields as decimal digits: 7/4/02 gives 2002*10000 + 7*100 + 4 =
        // 20020704, so comparing ordinals orders dates.
        EXPECT_EQ(c.year * 10000 + c.month * 100 + c.day, r.date->ordinal()) << c.text;
    }
    // The stored two-digit and four-digit forms of a date sort as the same day.
    EXPECT_EQ(readTestDate("06/13/26").date->ordinal(), readTestDate("6/13/2026").date->ordinal());
    // 12/31/99 reads as 1999 and 01/01/00 as 2000, so the ordinal still increases across the
    // century turn.
    EXPECT_LT(readTestDate("12/31/99").date->ordinal(), readTestDate("01/01/00").date->ordinal());
    // The second argument sets the separator, so "7-4-02" is accepted here while the default
    // reading below rejects it as Separators.
    EXPECT_EQ("07/04/02", readTestDate("7-4-02", '-').date->text);
}

TEST(readTestDate, NamesTheFaultOfWhatIsNoDate) {
    struct Case {
        const char* text;
        DateFault fault;
    };
    // An empty or wrongly separated text is Separators. A month or day that is zero, out of range
    // for its month (2/30, 4/31), signed, non-numeric or three digits long is MonthOrDay. A year
    // that is the wrong length, outside 1970 to 2100, empty, signed, trailed by other characters
    // or followed by another field is Year.
    const Case cases[] = {
        {"", DateFault::Separators},        {"07.04.02", DateFault::Separators},
        {"7/4", DateFault::Separators},     {"7-4-02", DateFault::Separators},
        {"0/4/02", DateFault::MonthOrDay},  {"13/1/02", DateFault::MonthOrDay},
        {"7/0/02", DateFault::MonthOrDay},  {"2/30/02", DateFault::MonthOrDay},
        {"4/31/02", DateFault::MonthOrDay}, {"x/1/02", DateFault::MonthOrDay},
        {"-1/4/02", DateFault::MonthOrDay}, {"007/4/02", DateFault::MonthOrDay},
        {"7/4/2", DateFault::Year},         {"7/4/202", DateFault::Year},
        {"7/4/1969", DateFault::Year},      {"7/4/2101", DateFault::Year},
        {"7/4/", DateFault::Year},          {"7/4/02x", DateFault::Year},
        {"7/4/02/03", DateFault::Year},     {"7/4/+02", DateFault::Year},
    };
    for (const Case& c : cases) {
        const DateReading r = readTestDate(c.text);
        EXPECT_FALSE(r.date) << c.text;
        // The enums are compared as ints so that gtest can print a mismatch.
        EXPECT_EQ(static_cast<int>(c.fault), static_cast<int>(r.fault)) << c.text;
    }
}

} // namespace
} // namespace kvl
