// The printouts written as PDF files and read back with the poppler tools.

#include "reports/print_graph.hpp"
#include "reports/print_pictures.hpp"
#include "reports/print_report.hpp"
#include "reports/print_text.hpp"
#include "reports/screens/qt_print_jobs.hpp"
#include "support/child_process.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

// Runs pdftotext with -layout, writing to standard output ("-"), so the returned text keeps the
// page's columns. A nonzero exit records a test failure, but the output is still returned.
std::string pdfText(const std::string& path) {
    const testing::RunResult r = testing::runProgram(PDFTOTEXT_PATH, {"-layout", path, "-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    return r.out;
}

// Reads the page count from pdfinfo output and gives -1 when no "Pages:" field appears. The offset
// 6 skips the six characters of "Pages:", and stoi skips the spaces after it.
int pdfPages(const std::string& path) {
    const testing::RunResult r = testing::runProgram(PDFINFO_PATH, {path});
    const auto at = r.out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 6));
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Each search restarts one character past the last match, so overlapping occurrences are
    // counted too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// 150 data rows under one title row, so the table cannot fit on one page. The last RPM value is
// 4000 + 149 × 10 = 5490, which the first test looks for.
ReportPrintout longReport() {
    ReportPrintout r;
    r.heading.testName = "Friday Pass 3";
    r.heading.customerName = "SMITH RACING";
    r.heading.headingLines = {"Fast Shop", "555-0100"};
    std::vector<std::vector<std::string>> rows{{"Time", "Engine RPM", "MPH"}};
    for (int k = 0; k < 150; ++k)
        rows.push_back({std::to_string(k), std::to_string(4000 + k * 10), "88.5"});
    r.grid = ReportGrid::fromCells(rows);
    r.testComment = "Cold track, new clutch";
    return r;
}

TEST(PdfPrintout, ReportPagesCarryTheirHeaderAndTheTable) {
    TempFolder folder;
    const std::string path = folder.file("report.pdf");
    ScriptedDialogs dialogs;
    PrintReportOptions options;
    options.switches[print_switch::TestComments] = true;
    ASSERT_TRUE(printReportToPdf(path, longReport(), options, dialogs));
    const std::string text = pdfText(path);
    for (const char* part :
         {"Korvalog Data Analyzer v3.2", "Test: Friday Pass 3", "Customer: SMITH RACING",
          "Fast Shop", "Test Comments:", "Cold track, new clutch", "Engine RPM", "5490", "Page: 2"})
        EXPECT_NE(std::string::npos, text.find(part)) << part;
    const int pages = pdfPages(path);
    EXPECT_GE(pages, 2);
    // Every page carries its own header and its own repeated column titles, so both strings appear
    // exactly once per page.
    EXPECT_EQ(static_cast<std::size_t>(pages), count(text, "This Report Printed:"));
    EXPECT_EQ(static_cast<std::size_t>(pages), count(text, "Engine RPM"));
}

TEST(PdfPrintout, AnAbandonedOrUnwritablePdfLeavesNoFile) {
    TempFolder folder;
    {
        const std::string path = folder.file("cancelled.pdf");
        ScriptedDialogs dialogs;
        // Answering the comment prompt with nullopt cancels it. The printout must then be
        // abandoned before any file is written, leaving the folder empty.
        dialogs.expectInput("Enter a comment", std::nullopt);
        PrintReportOptions options;
        options.switches[print_switch::RequestComment] = true;
        EXPECT_FALSE(printReportToPdf(path, longReport(), options, dialogs));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
    {
        // The subfolder does not exist, so the file cannot be created. The message from
        // pdfNotWrittenMessage must be the only dialog shown, and nothing may be left in the
        // folder.
        const std::string path = folder.file("no such folder/report.pdf");
        ScriptedDialogs dialogs;
        dialogs.expectExactly(pdfNotWrittenMessage(path));
        EXPECT_FALSE(printReportToPdf(path, longReport(), {}, dialogs));
        EXPECT_TRUE(dialogs.done());
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(PdfPrintout, GraphPicturesArePaintedAsDrawingsUnderTheHeader) {
    TempFolder folder;
    const std::string path = folder.file("graph.pdf");
    std::unique_ptr<QtPrintDocument> document = QtPrintDocument::pdfFile(path);
    ASSERT_TRUE(document);
    // An 800 × 600 chart that draws its border and a marker string. A raster image would give
    // pdftotext no text to find, so finding "CHART-TEXT" shows the chart was painted as a drawing.
    const QtPicture chart(QSizeF(800, 600), "chart", [](QPainter& p, QRectF area) {
        p.drawRect(area);
        p.drawText(area, Qt::AlignCenter, "CHART-TEXT");
    });
    GraphPrintout g;
    g.heading.testName = "Dyno Pull 7";
    g.chart = &chart;
    g.options.graphComment = true;
    g.options.graphCommentText = "Timing 34 degrees";
    ASSERT_TRUE(printGraph(*document, g, PageOrientation::Landscape));
    const std::string text = pdfText(path);
    for (const char* part :
         {"Korvalog Analyzer v3.2", "Test File: Dyno Pull 7", "CHART-TEXT", "Timing 34 degrees"})
        EXPECT_NE(std::string::npos, text.find(part)) << part;
    // A landscape chart fills its page; the comment goes on the next under its own header.
    EXPECT_EQ(2, pdfPages(path));
    // The test-file header appears once on each of the two pages.
    EXPECT_EQ(2u, count(text, "Test File: Dyno Pull 7"));
}

TEST(PdfPrintout, AWideWindowIsPrintedOnALandscapePage) {
    QWidget window;
    window.resize(600, 200);
    TempFolder folder;
    const std::string path = folder.file("window.pdf");
    std::unique_ptr<QtPrintDocument> document = QtPrintDocument::pdfFile(path);
    ASSERT_TRUE(document);
    ASSERT_TRUE(printPicture(*document, windowPicture(window, true)));
    const testing::RunResult info = testing::runProgram(PDFINFO_PATH, {path});
    // 792 × 612 points is a letter page turned sideways (11 × 8.5 inches at 72 points an inch).
    EXPECT_NE(std::string::npos, info.out.find("792 x 612 pts")) << info.out;
}

TEST(PdfPrintout, TextDocumentHasItsPages) {
    TempFolder folder;
    const std::string path = folder.file("analysis.pdf");
    std::unique_ptr<QtPrintDocument> document = QtPrintDocument::pdfFile(path);
    ASSERT_TRUE(document);
    TextDocumentPrintout d;
    d.heading.testName = "Friday Pass 3";
    d.text = "Shift points look early\nSecond page text\n";
    // pageStarts holds the character offset where each page begins. "Shift points look early\n" is
    // 24 characters, so page 2 starts at "Second page text".
    d.pageStarts = {0, 24};
    ASSERT_TRUE(printTextDocument(*document, d));
    const std::string text = pdfText(path);
    EXPECT_NE(std::string::npos, text.find("Page 2 of 2"));
    EXPECT_NE(std::string::npos, text.find("Second page text"));
    EXPECT_EQ(2, pdfPages(path));
}

} // namespace
} // namespace kvl
