#pragma once
// Conventions every file and message of the program shares: the Windows-1252 code page on disk,
// numbers read from the start of a text, the sign-position text of a number and the
// digit-placeholder display formats.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

// Bytes of the Windows ANSI code page to UTF-8 and back. A character that the code page cannot
// hold is written as '?'.
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view text);

// The number at the start of a text: leading blanks skipped, parsing stops at the first character
// that cannot belong to a number, an empty or non-numeric text is 0.
double numberAtStart(std::string_view text);

// The length of the number that `text` starts with (sign, digits, point, exponent; no leading
// blanks); 0 when it starts with none.
std::size_t numberTextLength(std::string_view text);

// Whether the text, trimmed, is a complete number.
bool isNumberText(std::string_view text);

// A text of digits only (no sign, blank or point) as a number; nothing for any other text or a
// number too large for an int. For fields whose every character matters, such as settings texts.
std::optional<int> digitsNumber(std::string_view text);

// The shortest decimal text that reads back as the same value, always with a period.
std::string plainNumber(double value);

// A computed value without the noise its arithmetic leaves in the last bits of a double: rounded to
// 12 significant digits and, when `decimals` is not negative, to that many decimal places, then
// written as plainNumber writes it ("-1.9960000000000022" is "-1.996").
std::string roundedNumber(double value, int decimals = -1);

// The sign-position text: one leading blank when the value is not negative (" 5", "-5").
std::string signedText(double value);

// A value shown through a digit-placeholder format such as "######0.0" or "##.000": '0' is a
// forced digit, '#' an optional one; the integer part always shows all of its digits. A format
// with no forced integer digit shows a value below 1 without its leading zero (".5").
std::string formatNumber(double value, std::string_view format);

// Such a format read once, for a column of numbers shown over and over.
class NumberFormat {
  public:
    explicit NumberFormat(std::string_view format);
    // Appends the value's text to `out`.
    void append(std::string& out, double value) const;
    // The same text through exact fixed notation, for every value; `append` takes it only where
    // whole scaled digits could round differently or do not fit.
    void appendExact(std::string& out, double value) const;
    std::string text(double value) const {
        std::string out;
        append(out, value);
        return out;
    }

    // Writes the value's text at `at`, which has room for kScaledRoom characters, from whole
    // scaled digits; returns its end, or nothing when those could round differently or do not
    // fit and only `append` writes it.
    static constexpr std::size_t kScaledRoom = 32;
    char* writeScaled(char* at, double value) const;

  private:
    int maxDecimals_ = 0, minDecimals_ = 0, minIntegerDigits_ = 0;
};

std::string trim(std::string_view text);
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
// The first `limit` characters of a UTF-8 text, never cutting a character in two.
std::string clipChars(std::string_view text, std::size_t limit);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace kvl
