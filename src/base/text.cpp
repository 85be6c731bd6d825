/*
 * Converts between Windows-1252 bytes and UTF-8, reads and writes numbers as text, and handles
 * case and blanks for ASCII only. numberTextLength fixes how much of a text is a number before
 * from_chars parses it. NumberFormat reads a placeholder format once into maximum and minimum
 * decimals and forced integer digits. Its append tries writeScaled, which rounds the value to
 * whole scaled units in 32-bit arithmetic, and falls back to appendExact, which lets to_chars
 * round the exact value, near a tie or past writeScaled's limits.
 */
#include "base/text.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kvl {
namespace {

// Code points of bytes 0x80..0x9F; the undefined positions map to themselves.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only one- to three-byte forms are written, enough for every code point the table and bytes
// 0xA0-0xFF produce, all below 0x10000.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points 0x00-0x7F and 0xA0-0xFF are their own byte; the rest are searched in the 32-entry
// table, so an undefined position such as 0x81 also maps back to itself.
char cp1252ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Example: "-12.5e3x" gives 7; "1e" gives 1, because an exponent counts only with a digit after
// it; "." or "-" gives 0 for want of a digit.
std::size_t numberTextLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

namespace {

std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

} // namespace

// Bytes 0xA0-0xFF equal their code points, so only 0x80-0x9F need the table.
std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            appendUtf8(out, kHighControls[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each sequence is decoded and mapped to one byte. A bad lead byte, a sequence cut short by
    // the end or a missing continuation byte gives '?' and advances one byte, so the next byte is
    // read afresh. A four-byte character lies beyond the code page and becomes '?'.
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (b < 0x80)
            cp = b;
        else if ((b & 0xE0) == 0xC0)
            cp = b & 0x1F, len = 2;
        else if ((b & 0xF0) == 0xE0)
            cp = b & 0x0F, len = 3;
        else if ((b & 0xF8) == 0xF0)
            cp = b & 0x07, len = 4;
        else
            cp = 0xFFFD;
        bool valid = cp != 0xFFFD && i + len <= text.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        out += valid ? cp1252ByteOf(cp) : '?';
        i += valid ? len : 1;
    }
    return out;
}

double numberAtStart(std::string_view text) {
    text.remove_prefix(skipBlanks(text));
    std::size_t len = numberTextLength(text);
    if (len == 0) return 0.0;
    std::string_view number = text.substr(0, len);
    // from_chars takes no leading '+', so it is dropped here; a number out of double range leaves
    // `value` at 0.
    if (number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return std::isfinite(value) ? value : 0.0;
}

bool isNumberText(std::string_view text) {
    std::string t = trim(text);
    return !t.empty() && numberTextLength(t) == t.size();
}

std::optional<int> digitsNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars for int accepts a leading '-', so it is refused here; an overflowing text yields
    // an error and so nothing.
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string plainNumber(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) return "0";
    std::array<char, 64> buf{};
    double magnitude = std::fabs(value);
    // Fixed notation for magnitudes from 1e-5 below 1e15 keeps everyday values free of an
    // exponent; outside that range general notation may write one.
    auto format = (magnitude >= 1e-5 && magnitude < 1e15) ? std::chars_format::fixed
                                                          : std::chars_format::general;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, format);
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
}

namespace {

// The value as `format` writes it at `precision`, read back.
double roundedTo(double value, std::chars_format format, int precision) {
    std::array<char, 512> buf{};
    const auto written =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, format, precision);
    if (written.ec != std::errc()) return value;
    double back = value;
    // Reading the rounded text back gives the double nearest that decimal, so later rounding
    // starts from it.
    std::from_chars(buf.data(), written.ptr, back);
    return back;
}

} // namespace

std::string roundedNumber(double value, int decimals) {
    if (!std::isfinite(value)) return plainNumber(value);
    // A double carries about 16 digits; its last few are noise after a few thousand operations.
    double shown = roundedTo(value, std::chars_format::general, 12);
    // The decimal rounding thus acts on the 12-digit value, not on noise in its last digits.
    if (decimals >= 0) shown = roundedTo(shown, std::chars_format::fixed, decimals);
    return plainNumber(shown);
}

std::string signedText(double value) {
    std::string text = plainNumber(value);
    // Zero is written " 0".
    return text.front() == '-' ? text : " " + text;
}

std::string formatNumber(double value, std::string_view format) {
    return NumberFormat(format).text(value);
}

// Example: "##.0#0" gives three decimals at most and three at least, since the minimum is the
// position of the last '0' after the point; "######0.0" gives one forced integer digit and exactly
// one decimal. Other characters are ignored.
NumberFormat::NumberFormat(std::string_view format) {
    std::size_t point = format.find('.');
    std::string_view integerPart = format.substr(0, point);
    std::string_view fractionPart =
        point == std::string_view::npos ? std::string_view{} : format.substr(point + 1);
    for (std::size_t i = 0; i < fractionPart.size(); ++i) {
        if (fractionPart[i] == '0')
            minDecimals_ = static_cast<int>(i) + 1, ++maxDecimals_;
        else if (fractionPart[i] == '#')
            ++maxDecimals_;
    }
    for (char c : integerPart)
        if (c == '0') ++minIntegerDigits_;
}

namespace {

// Digit pairs "00".."99", so a number is written two digits per division.
constexpr std::array<char, 200> kDigitPairs = [] {
    // Entry 2n holds the tens digit of n and 2n+1 its units digit.
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the digits of `n` (at least one) so that they end at `end`; returns where they begin.
char* digitsEndingAt(char* end, std::uint32_t n) {
    // Digits are written backwards from `end`, two per division by 100.
    while (n >= 100) {
        const std::size_t pair = 2 * (n % 100);
        n /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    }
    if (n >= 10) {
        *--end = kDigitPairs[2 * n + 1];
        *--end = kDigitPairs[2 * n];
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

constexpr int kScaledDecimals = 6;
constexpr int kScaledIntegerDigits = 16;

} // namespace

char* NumberFormat::writeScaled(char* at, double value) const {
    static constexpr double kPowers[kScaledDecimals + 1] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    // These limits keep the text within kScaledRoom: a sign, 16 integer digits, a point and 6
    // decimals.
    if (maxDecimals_ > kScaledDecimals || minIntegerDigits_ > kScaledIntegerDigits) return nullptr;
    // Powers of ten up to 1e22 are exact, so the product is the exact one rounded once: below 1e9
    // it is within 1e-7 of it, and a product further than 1e-6 from a tie rounds as the exact
    // decimal value does.
    const double scaled = std::fabs(value) * kPowers[maxDecimals_];
    // The negated test also rejects NaN; below 1e9 the units fit a uint32.
    if (!(scaled < 1e9)) return nullptr;
    const auto truncated = static_cast<std::uint32_t>(scaled);
    const double below = scaled - truncated;
    if (std::fabs(below - 0.5) <= 1e-6) return nullptr;
    // Example: 2.345 at two decimals scales to about 234.5, within 1e-6 of a tie, so appendExact
    // writes it; 2.346 scales to 234.6 and rounds to 235 units.
    const std::uint32_t units = truncated + (below > 0.5 ? 1 : 0);

    // Constant divisors, which compile to multiplications; a division costs more than the rest.
    std::uint32_t whole = 0;
    switch (maxDecimals_) {
    case 0:
        whole = units;
        break;
    case 1:
        whole = units / 10;
        break;
    case 2:
        whole = units / 100;
        break;
    case 3:
        whole = units / 1000;
        break;
    case 4:
        whole = units / 10000;
        break;
    case 5:
        whole = units / 100000;
        break;
    default:
        whole = units / 1000000;
        break;
    }
    static constexpr std::uint32_t kScales[kScaledDecimals + 1] = {1,     10,     100,    1000,
                                                                   10000, 100000, 1000000};
    // Example: 235 units at two decimals give whole 2 and fraction 35.
    std::uint32_t fraction = units - whole * kScales[maxDecimals_];
    int decimals = maxDecimals_;
    // Trailing zeros go down to the forced decimals: 2.5 with "0.##" is 250 units, fraction 50,
    // then fraction 5 with one decimal, "2.5".
    while (decimals > minDecimals_ && fraction % 10 == 0)
        fraction /= 10, --decimals;

    // Digits from the bit length, without a division per digit; none for a whole part of 0.
    static constexpr std::uint32_t kTens[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
    // bit_width times 1233/4096 approximates its product with log10(2) and may be one short; the
    // next line corrects it. For 1000, bit width 10 gives 3, and 1000 >= kTens[3] makes it 4. For
    // 0, it gives 0 digits.
    int wholeDigits = (std::bit_width(whole) * 1233) >> 12;
    wholeDigits += whole >= kTens[wholeDigits] ? 1 : 0;
    // A value rounding to zero units gets no minus sign, so -0.001 with "0.0" is "0.0".
    if (value < 0 && units > 0) *at++ = '-';
    for (int pad = wholeDigits; pad < minIntegerDigits_; ++pad)
        *at++ = '0';
    // digitsEndingAt returns `at` itself because wholeDigits is the exact count, so adding it
    // moves past the whole part.
    if (whole > 0) at = digitsEndingAt(at + wholeDigits, whole) + wholeDigits;
    if (decimals > 0) {
        *at++ = '.';
        char* const fractionEnd = at + decimals;
        // Leading zeros of the fraction are filled in: fraction 5 at three decimals is written
        // "005".
        for (char* digit = digitsEndingAt(fractionEnd, fraction); digit > at;)
            *--digit = '0';
        at = fractionEnd;
    }
    return at;
}

void NumberFormat::appendExact(std::string& out, double value) const {
    if (!std::isfinite(value)) value = 0.0;
    // The largest double has 309 digits.
    std::array<char, 512> buf;
    // to_chars rounds the exact binary value at maxDecimals_ places; the sign is written
    // separately below.
    const char* end = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                    std::chars_format::fixed, maxDecimals_)
                          .ptr;
    const std::string_view digits(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const std::size_t dot = digits.find('.');
    std::string_view whole = digits.substr(0, dot);
    std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : digits.substr(dot + 1);
    while (static_cast<int>(fraction.size()) > minDecimals_ && !fraction.empty() &&
           fraction.back() == '0')
        fraction.remove_suffix(1);
    // Leading zeros are stripped so a format without forced integer digits shows 0.5 as ".5"; the
    // padding below restores as many as the format forces.
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));

    // A value shown as all zeros loses its minus sign, as in writeScaled.
    const bool allZero = whole.find_first_not_of('0') == std::string_view::npos &&
                         fraction.find_first_not_of('0') == std::string_view::npos;
    if (value < 0 && !allZero) out += '-';
    if (static_cast<int>(whole.size()) < minIntegerDigits_)
        out.append(static_cast<std::size_t>(minIntegerDigits_) - whole.size(), '0');
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
}

void NumberFormat::append(std::string& out, double value) const {
    if (!std::isfinite(value)) value = 0.0;
    std::array<char, kScaledRoom> buf;
    // writeScaled declines rather than risk a digit that differs from exact rounding, and
    // appendExact then writes the value.
    if (char* end = writeScaled(buf.data(), value))
        out.append(buf.data(), static_cast<std::size_t>(end - buf.data()));
    else
        appendExact(out, value);
}

std::string trim(std::string_view text) {
    // Only spaces and tabs count as blanks; CR and other whitespace stay.
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change, so equalsNoCase and startsWithNoCase fold no accented letter.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string clipChars(std::string_view text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsChar = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // A byte not of the form 10xxxxxx begins a character, and the cut falls before character
        // number `limit` counted from 0. Example: "aéb" with limit 2 keeps "aé".
        if (startsChar && chars++ == limit) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

std::string toLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return toUpper(a) == toUpper(b);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace kvl
