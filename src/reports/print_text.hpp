#pragma once
// The printout of a text document (the "Analysis Report" texts): three header lines on each page,
// then the page's slice of the text.

#include "reports/print_pages.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace kvl {

struct TextDocumentPrintout {
    PrintHeading heading;
    int printerFont = 0;
    std::string title = "Analysis Report";
    std::string text;
    // Where each page starts in `text`; empty: one page.
    std::vector<std::size_t> pageStarts;
};

// The three header lines of a page.
std::array<std::string, 3> textDocumentHeader(const TextDocumentPrintout& document, int page,
                                              int pages);

bool printTextDocument(PrintDocument& document, const TextDocumentPrintout& text);

} // namespace kvl
