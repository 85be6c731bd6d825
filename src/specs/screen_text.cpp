/*
 * Names the screen text files and parses them. Each entry takes four lines: caption, help text,
 * upper limit text and lower limit text. At most kScreenTextEntryLimit entries are read. The limit
 * texts are also turned into single-precision values. readScreenText returns no value for an
 * unreadable file, but an empty list for a file with no complete entry.
 */
#include "specs/screen_text.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <cmath>
#include <limits>

namespace kvl {
namespace {

// Single precision as the limits are kept; out-of-range values are clamped, not overflowed.
float singleValue(const std::string& text) {
    double value = numberAtStart(text);
    constexpr double high = std::numeric_limits<float>::max();
    // NaN or infinity gives 0, the value moreSuspensionLayout treats as no limit.
    if (!std::isfinite(value)) return 0;
    // For example, "1e40" is clamped to the largest float rather than becoming infinity.
    if (value > high) return std::numeric_limits<float>::max();
    if (value < -high) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

} // namespace

std::string screenTextFile(int section, std::string_view variant) {
    // For example, section 3 with variant "dr" gives "TEXT\help3dr.txt".
    return "TEXT\\help" + std::to_string(section) + std::string(variant) + ".txt";
}

std::string specScreenTextFile(ApplicationType type, int section) {
    switch (section) {
    case 3:
        if (type == ApplicationType::DragRacing) return screenTextFile(3, "dr");
        if (type == ApplicationType::RoadRacing) return screenTextFile(3, "rr");
        return screenTextFile(3);
    case 6:
        // The Dyno type uses the plain section 6 file; every other type uses the "dr" one.
        return type == ApplicationType::Dyno ? screenTextFile(6) : screenTextFile(6, "dr");
    case 9:
        return recordScreenTextFile(false);
    default:
        return screenTextFile(section);
    }
}

std::string recordScreenTextFile(bool converter) {
    return converter ? "TEXT\\help2drl.txt" : "TEXT\\help2dr.txt";
}

std::vector<ScreenTextEntry> parseScreenText(std::string bytes) {
    LineReader in(std::move(bytes));
    std::vector<ScreenTextEntry> entries;
    while (entries.size() < kScreenTextEntryLimit) {
        ScreenTextEntry entry;
        std::string lower;
        // An incomplete entry at the end of the file is dropped, because all four lines must be
        // read.
        if (!in.next(entry.caption) || !in.next(entry.helpText) || !in.next(entry.upperText) ||
            !in.next(lower))
            break;
        entry.upperLimit = singleValue(entry.upperText);
        entry.lowerLimit = singleValue(lower);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<ScreenTextEntry>> readScreenText(const Workspace& ws,
                                                           std::string_view relativeName) {
    std::string bytes;
    if (!readFileBytes(ws.programFile(relativeName).string(), bytes)) return std::nullopt;
    return parseScreenText(std::move(bytes));
}

bool wantsWholeNumber(const ScreenTextEntry& entry) {
    // An entry asks for a whole number when its upper limit text contains ".001".
    return entry.upperText.find(".001") != std::string::npos;
}

} // namespace kvl
