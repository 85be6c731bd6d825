#pragma once
// The report printout's contents gathered from the current test: its header texts, comment,
// logger channels and the spec sections as "caption: value" lines, the captions from the spec
// screens' text files.

#include "reports/print_report.hpp"

namespace kvl {

struct Workspace;

// The sections the switches may print, for the current test; categories without a screen of their
// own yet are left out.
ReportPrintout reportPrintoutFor(const Workspace& ws, ReportGrid grid, ReportHeaderBlocks blocks,
                                 DateTime printed);

// The entries of a spec screen with a value, as "caption: value", entry k showing spec
// `first` + k of the section; nothing when the screen's text file cannot be read.
std::vector<std::string> specLines(const Workspace& ws, const std::string& screenFile, int section,
                                   int first = 0, int count = -1);

} // namespace kvl
