/*
 * Exercises the number and text helpers: reading a leading number, reading a digits-only integer,
 * sign-padded printing, placeholder-driven formatting through formatNumber and NumberFormat,
 * noise-trimming rounding, and Windows-1252 to UTF-8 conversion both ways. The formatting tests
 * compare against snprintf's "%.*f" on many random values and their tie neighbours. They also
 * require NumberFormat::text to match its appendExact output for every format and value. The
 * random generators use fixed seeds, so each run checks the same values.
 */
#include "base/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace kvl {
namespace {

struct NumberCase {
    const char* text;
    double value;
};

TEST(NumberAtStart, ReadsTheLeadingNumberAndStopsAtTheFirstForeignCharacter) {
    // Reading stops at the first character that cannot continue a number: "7,5" gives 7, and "1e"
    // gives 1 because the exponent has no digits. Text with no number gives 0. An out-of-range
    // "1e999" and a sign parted from its digits by a blank also give 0.
    const NumberCase cases[] = {
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {" 5", 5},
        {"-5", -5},
        {"+7.5x", 7.5},
        {"  12.25 ft", 12.25},
        {".5", 0.5},
        {"1e3", 1000},
        {"1e", 1},
        {"3.", 3},
        {"-", 0},
        {"7,5", 7},
        {"1e999", 0},
        {"\t42", 42},
        {"- 5", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.value, numberAtStart(c.text)) << c.text;
}

TEST(DigitsNumber, TakesOnlyATextOfDigits) {
    EXPECT_EQ(9600, digitsNumber("9600"));
    EXPECT_EQ(0, digitsNumber("0"));
    EXPECT_EQ(7, digitsNumber("007"));
    // A sign, a blank, a decimal point, an exponent or a letter leaves the result empty. So does
    // "99999999999", which is too large for the result even though it is all digits.
    for (const char* text : {"", " 1", "1 ", "-1", "+1", "1.5", "1e3", "12a", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(digitsNumber(text).has_value());
    }
}

// Zero and positive values get a leading blank where negatives get '-', and large integers such as
// 123456789 are written without an exponent.
TEST(SignedText, PutsABlankInTheSignPositionOfNonNegativeNumbers) {
    EXPECT_EQ(" 5", signedText(5));
    EXPECT_EQ("-5", signedText(-5));
    EXPECT_EQ(" 0", signedText(0));
    EXPECT_EQ(" 0.1", signedText(0.1));
    EXPECT_EQ("-2.75", signedText(-2.75));
    EXPECT_EQ(" 123456789", signedText(123456789));
}

struct FormatCase {
    double value;
    const char* format;
    const char* text;
};

TEST(FormatNumber, FollowsTheDigitPlaceholders) {
    // '#' is an optional digit and '0' a forced one, so "######.0" writes 0.5 as ".5" while
    // "######0.0" writes 0 as "0.0". With "####.0#" the second decimal is kept only when nonzero:
    // 25.4 stays "25.4" but 25.456 gives "25.46". A negative value that rounds to zero, such as
    // -0.04 or -1e-9, loses its sign. Integer digits beyond the placeholders are still written, as
    // with 1234.5 and 1e20.
    const FormatCase cases[] = {
        {431.14, "######0", "431"},
        {431.14, "######.0", "431.1"},
        {0.5, "######.0", ".5"},
        {0, "######.0", ".0"},
        {0, "######0.0", "0.0"},
        {2.3333333, "##.000", "2.333"},
        {7.0 / 3.0, "##.000", "2.333"},
        {1234.5, "##.000", "1234.500"},
        {25.4, "####.0#", "25.4"},
        {25.456, "####.0#", "25.46"},
        {5, "######0.#", "5"},
        {-0.04, "0.0", "0.0"},
        {-12.345, "#####0.###", "-12.345"},
        {0.25, "#.000", ".250"},
        {1.5, "######0", "2"},
        {99.99, "###0.#", "100"},
        // Exact binary halves round to even, as printf's fixed notation does.
        {2.5, "######0", "2"},
        {0.125, "#.00", ".12"},
        {1e20, "#.0", "100000000000000000000.0"},
        {-1e-9, "#######.00", ".00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, formatNumber(c.value, c.format)) << c.value << " " << c.format;
}

TEST(FormatNumber, RoundsAsPrintfAtEveryMagnitudeAndNearTies) {
    // Forced digits everywhere, so the text is printf's fixed notation itself.
    const char* formats[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
    // The fixed seed makes every run check the same 80007 values: the 7 listed plus four per loop
    // pass for 20000 passes.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-8, 12);
    std::vector<double> values = {0.125, 0.375, 2.5, 1.005, 0.045, 999999999.995, 1234.5678};
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(v);
        // Values that sit on or next to a tie at some number of places.
        const double tie = std::round(v * 1000) / 1000 + 0.0005;
        values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
    }
    for (double v : values)
        for (int decimals = 0; decimals < 7; ++decimals) {
            char expected[512];
            // With only forced places the expected text is printf's fixed notation itself. The
            // 512-byte buffer easily holds values below 1e13, the largest the distribution makes.
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            ASSERT_EQ(expected, formatNumber(v, formats[decimals])) << v << " " << decimals;
        }
}

TEST(NumberFormat, WritesWhatExactFixedNotationWritesForEveryFormatAndValue) {
    // Optional and forced places, padded integer parts, and formats past the scaled digits' reach
    // (seven places, seventeen forced integer digits), whose every value takes the exact path.
    const char* formats[] = {"#######0", "#######.00", "#######.000", "##.000",
                             "######.0", "####.0#",    "00.00",       "#.######",
                             "0.000000", "###0.#",     "#.0000000",   "00000000000000000.0"};
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-9, 11);
    // NaN, both infinities, signed zero, -1.7e308 and the values where the scaled digits stop
    // fitting make sure the special cases go through text and appendExact alike.
    std::vector<double> values = {0.0, -0.0, std::nan(""), HUGE_VAL, -HUGE_VAL, -99, 999999999.5,
                                  // Where the scaled digits stop fitting.
                                  1e9, std::nextafter(1e9, 0.0), 1e3 - 0.0005, 1e21, -1.7e308};
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        values.insert(values.end(), {v, -v});
        // Ties at one to six places and the doubles either side of them.
        for (double scale : {1.0, 10.0, 100.0, 1e3, 1e6}) {
            // floor(v*scale) + 0.5, divided by scale, sits halfway between two neighbours at that
            // many places. For example, v = 2.345 with scale 10 gives (23 + 0.5) / 10 = 2.35.
            const double tie = (std::floor(v * scale) + 0.5) / scale;
            for (double t : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
                values.insert(values.end(), {t, -t});
        }
    }
    for (const char* format : formats) {
        const NumberFormat fmt(format);
        for (double v : values) {
            std::string exact;
            // appendExact appends into the empty string to give the reference text, and text must
            // match it byte for byte.
            fmt.appendExact(exact, v);
            ASSERT_EQ(exact, fmt.text(v)) << v << " " << format;
        }
    }
}

TEST(RoundedNumber, DropsArithmeticNoiseButKeepsMeaningfulDigits) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // A negative decimals count lets the function pick the precision, trimming binary noise such
    // as 0.1 + 0.2 to "0.3" and keeping at most a limited count of significant digits. A given
    // count rounds to that many places and then drops trailing zeros: 42 with 2 gives "42", and
    // -0.0000001 with 3 gives "0" with no sign. 1e20 keeps its exponent form.
    const Case cases[] = {
        {-1.9960000000000022, -1, "-1.996"},
        {-2.0020000000000095, 3, "-2.002"},
        {0.1 + 0.2, -1, "0.3"},
        {50.410000000000004, -1, "50.41"},
        {1.0 / 3.0, -1, "0.333333333333"},
        {1234567.891234567, -1, "1234567.89123"},
        // A difference of nearby values loses significant digits; known decimals mend it.
        {1000.002 - 1000.0, 3, "0.002"},
        {13.7850000001, 4, "13.785"},
        {-0.0000001, 3, "0"},
        {1e20, -1, "1e+20"},
        {42, 2, "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, roundedNumber(c.value, c.decimals)) << c.value << " " << c.decimals;
}

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    // Bytes 1 through 255 are built, leaving out the zero byte, and each must come back unchanged
    // after conversion to UTF-8 and back.
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    std::string utf8 = cp1252ToUtf8(bytes);
    EXPECT_EQ(bytes, utf8ToCp1252(utf8));
    EXPECT_EQ("\xE2\x82\xAC", cp1252ToUtf8("\x80")); // euro sign
    EXPECT_EQ("\xC2\xB0", cp1252ToUtf8("\xB0"));     // degree sign
}

TEST(Cp1252, WritesAQuestionMarkForWhatTheCodePageCannotHold) {
    EXPECT_EQ("a?b", utf8ToCp1252("a\xE4\xB8\xAD"
                                  "b"));  // a CJK character
    // A lone lead byte with no continuation turns into one question mark, the same as a complete
    // character the code page lacks.
    EXPECT_EQ("?", utf8ToCp1252("\xC3")); // a cut sequence
}

} // namespace
} // namespace kvl
