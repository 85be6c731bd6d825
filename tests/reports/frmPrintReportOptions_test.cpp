/*
 * Checks that the print-options window starts from the kept PrintSettings and enables the
 * Suspension box only once EngineSpecsOrLogBook is ticked. It writes the ticked switches back to
 * the kept settings both when printing, where the callback also receives them, and when simply
 * closed.
 */
#include "reports/screens/frmPrintReportOptions.hpp"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kvl {
namespace {

namespace s = print_switch;

// Finds a push button by its exact text, or returns nullptr when none matches.
QPushButton* button(QWidget& window, const char* text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(frmPrintReportOptions, ShowsTheKeptSwitchesAndKeepsThoseItPrintsWith) {
    PrintSettings kept;
    kept.report.switches[s::TestComments] = true;
    std::optional<PrintReportOptions> printed;
    frmPrintReportOptions window(PrintOptionsScreen(ApplicationType::DragRacing, true, kept), kept,
                                 [&](const PrintReportOptions& o) { printed = o; });
    EXPECT_EQ("Print Reports Options", window.windowTitle());
    EXPECT_TRUE(window.box(s::TestComments)->isChecked());
    // For drag racing, this switch reads as converter records.
    EXPECT_EQ("Converter Records", window.box(s::ClutchOrConverter)->text());
    EXPECT_FALSE(window.box(s::Suspension)->isEnabled());
    window.box(s::EngineSpecsOrLogBook)->setChecked(true);
    EXPECT_TRUE(window.box(s::Suspension)->isEnabled());
    window.box(s::Suspension)->setChecked(true);

    ASSERT_NE(nullptr, button(window, "Print Report Using These Specs"));
    button(window, "Print Report Using These Specs")->click();
    ASSERT_TRUE(printed);
    EXPECT_TRUE((*printed)[s::Suspension]);
    EXPECT_TRUE(kept.report[s::Suspension]);

    window.box(s::LoggerSpecs)->setChecked(true);
    // Closing without printing still keeps LoggerSpecs in the settings.
    button(window, "Close")->click();
    EXPECT_TRUE(kept.report[s::LoggerSpecs]);
}

} // namespace
} // namespace kvl
