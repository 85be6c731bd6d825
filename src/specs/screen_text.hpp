#pragma once
// The screen text file of a spec screen: for each entry in order its caption, its help text and
// its upper and lower limits, four lines per entry.

#include "formats/application_type.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

// No section has more entries than this; it bounds what a damaged file can make us hold.
inline constexpr std::size_t kScreenTextEntryLimit = 200;

struct ScreenTextEntry {
    std::string caption;
    std::string helpText;
    float upperLimit = 0;
    float lowerLimit = 0;
    std::string
        upperText; // the limit as written: an upper limit with ".001" asks for whole numbers
};

// "TEXT\help" + section + variant + ".txt", e.g. "TEXT\help3dr.txt".
std::string screenTextFile(int section, std::string_view variant = {});

// The file of each spec screen the program has, by section; section 9 gives the clutch records'.
std::string specScreenTextFile(ApplicationType type, int section);

// The clutch or converter record screen's file: one entry per row, row r editing record 14 + r.
std::string recordScreenTextFile(bool converter);

// Entries in order; a file that ends inside an entry keeps the complete entries before it.
std::vector<ScreenTextEntry> parseScreenText(std::string bytes);

// The entries of a screen text file of the program folder; empty when it cannot be read.
std::optional<std::vector<ScreenTextEntry>> readScreenText(const Workspace& ws,
                                                           std::string_view relativeName);

// Whether a number typed into the entry is rounded to a whole number.
bool wantsWholeNumber(const ScreenTextEntry& entry);

} // namespace kvl
