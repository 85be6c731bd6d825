/*
 * Parses a settings text such as "9600,N,8,1" into LineSettings. Any text must have exactly four
 * comma-separated fields, a positive speed, 5 to 8 data bits, 1 or 2 stop bits, and a single
 * parity letter from NEOMS; anything else gives nullopt.
 */
#include "platform/serial_port.hpp"

#include "base/text.hpp"

#include <vector>

namespace kvl {
namespace {

// Empty fields are kept: "9600,,8" gives three parts with the middle one empty, and an empty text
// gives one empty part.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        auto comma = text.find(',');
        out.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

std::optional<LineSettings> parseLineSettings(std::string_view text) {
    auto parts = fields(text);
    if (parts.size() != 4) return std::nullopt;
    auto baud = digitsNumber(parts[0]);
    auto dataBits = digitsNumber(parts[2]);
    auto stopBits = digitsNumber(parts[3]);
    if (!baud || *baud <= 0 || !dataBits || *dataBits < 5 || *dataBits > 8 || !stopBits ||
        (*stopBits != 1 && *stopBits != 2) || parts[1].size() != 1)
        return std::nullopt;
    char parity = parts[1].front();
    // Lower case is accepted, so "9600,e,7,1" yields parity 'E'.
    if (parity >= 'a' && parity <= 'z') parity = static_cast<char>(parity - 'a' + 'A');
    if (std::string_view("NEOMS").find(parity) == std::string_view::npos) return std::nullopt;
    return LineSettings{*baud, parity, *dataBits, *stopBits};
}

} // namespace kvl
