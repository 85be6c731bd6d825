#pragma once
// What the user last asked to report: the values of the report menu's eleven inputs and the data
// types selected, kept while the program runs, in the program configuration file and, under a
// name, in the ReportFormats folder.

#include "graphs/graph_settings.hpp"

#include <array>
#include <string>

namespace kvl {

inline constexpr int kReportInputs = 11;

struct ReportSettings {
    // Inputs 1..11 (index n - 1): a choice list's index as a decimal number, a number field's
    // text as typed.
    std::array<std::string, kReportInputs> values;
    SelectionFlags selected{};

    bool operator==(const ReportSettings&) const = default;
};

void normalise(ReportSettings& settings);

} // namespace kvl
