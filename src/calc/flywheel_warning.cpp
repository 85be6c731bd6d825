/*
 * Fills the placeholder marks of the flywheel warning text with a WheelLimit's values.
 * flywheelWarning reads the program folder's file, and fillFlywheelWarning rewrites it line by
 * line.
 */
#include "calc/flywheel_warning.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <cmath>

namespace kvl {
namespace {

std::string whole(double value) {
    return trim(formatNumber(std::round(value), "#######0"));
}

void replaceAll(std::string& text, std::string_view mark, const std::string& by) {
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // replaced again.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

} // namespace

std::string fillFlywheelWarning(const std::string& text, const WheelLimit& limit) {
    LineReader in(text);
    std::string filled;
    std::string line;
    constexpr std::string_view chassisMark = "<CHASSIS>";
    while (in.next(line)) {
        if (line.starts_with(chassisMark)) {
            // Lines marked <CHASSIS> are dropped for other dynos; for chassis dynos only the mark
            // is removed.
            if (!limit.chassisDyno) continue;
            line.erase(0, chassisMark.size());
        }
        replaceAll(line, "<D>", trim(formatNumber(limit.largestDiameter, "#####0.0")));
        replaceAll(line, "<LIMIT>", whole(limit.rpmLimit));
        // With a limit of 3000 RPM, <HIGH> becomes 4500 and <LOW> becomes 2250.
        replaceAll(line, "<HIGH>", whole(1.5 * limit.rpmLimit));
        replaceAll(line, "<LOW>", whole(0.75 * limit.rpmLimit));
        replaceAll(line, "<MPH>", whole(limit.rollSpeedMph));
        // Every line, the last one included, ends in CR LF.
        filled += line + "\r\n";
    }
    return filled;
}

std::optional<std::string> flywheelWarning(const Workspace& ws, const WheelLimit& limit) {
    std::string bytes;
    // An unreadable file gives nullopt, and the caller then reports the problem.
    if (!readFileBytes(ws.programFile("FlywheelWarning.txt").string(), bytes)) return std::nullopt;
    return fillFlywheelWarning(bytes, limit);
}

} // namespace kvl
