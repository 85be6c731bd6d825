/*
 * Exercises the report window with a large grid report and a text report, and the correlation
 * window with a three-lap graph. frmReport takes the workspace, a MadeReport and
 * ReportScreenHooks. Its print button and PrintResults menu both go through hooks.print and are
 * disabled when that hook is empty, and a report with text fills the text box in place of the
 * table. frmReportCorrelation takes the graph and a print callback that receives the window
 * itself.
 */
#include "reports/screens/frmReport.hpp"
#include "reports/screens/frmReportCorrelation.hpp"

#include "support/window_fit_checks.hpp"
#include "support/workspace_fixture.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// A report of every 0.01 s of an hour: eight columns of 360,000 rows.
MadeReport hourReport() {
    MadeReport made;
    ReportGrid& g = made.shown.grid;
    g.setText(0, 0, "Seconds");
    // 360,000 samples at 0.01 s cover 3600 s, so the last one is 3599.99.
    std::vector<double> x(360000);
    for (std::size_t r = 0; r < x.size(); ++r)
        x[r] = static_cast<double>(r) / 100;
    // Column 0 starts at grid row 1, under its header text in row 0, and carries a number format
    // of its own.
    g.setNumbers(0, {.firstRow = 1,
                     .values = x,
                     .format = {"#######.000", true},
                     .mark = {},
                     .markedFrom = 0,
                     .markedTo = -1});
    // Columns 1 to 8 take the same values through the plain setNumbers form.
    for (int c = 1; c <= 8; ++c) {
        g.setText(0, c, "Column " + std::to_string(c));
        g.setNumbers(c, 1, x);
    }
    made.shown.header = {"Type: Full Pass\nTrk Len: 1320\nRun # 1 of 1", "b", "c", "d"};
    return made;
}

TEST(frmReport, ShowsTheGridHeaderAndBlocksAndRunsItsMenus) {
    testing::WorkspaceFixture f;
    int printed = 0;
    ReportScreenHooks hooks;
    hooks.print = [&](const ShownReport&) { ++printed; };
    frmReport window(f.ws, hourReport(), hooks);
    window.show();
    QApplication::processEvents();

    const QAbstractItemModel* grid = window.table()->model();
    EXPECT_EQ(360000, grid->rowCount());
    // Nine columns means Seconds plus the eight numbered ones, and the header row leaves 360,000
    // data rows.
    EXPECT_EQ(9, grid->columnCount());
    EXPECT_EQ("Seconds", grid->headerData(0, Qt::Horizontal).toString().toStdString());
    // Model row 359999 holds 3599.99 s, which the Seconds column shows as 59 minutes 59.99 seconds
    // while column 8 shows the bare number.
    EXPECT_EQ("59:59.99", grid->index(359999, 0).data().toString().toStdString());
    EXPECT_EQ("3599.99", grid->index(359999, 8).data().toString().toStdString());
    EXPECT_EQ("Type: Full Pass\nTrk Len: 1320\nRun # 1 of 1",
              window.findChild<QLabel*>("header0")->text().toStdString());

    EXPECT_FALSE(window.menuAction(ReportCommand::SingleTest)->isEnabled());
    EXPECT_FALSE(window.menuAction(ReportCommand::CorrelationReport)->isEnabled());
    EXPECT_FALSE(window.menuAction(ReportCommand::WindowsPrinterSetup)->isEnabled());
    auto* print = window.findChild<QPushButton*>("print");
    ASSERT_TRUE(print && print->isEnabled());
    // The button and the menu item each call hooks.print once, hence 2.
    print->click();
    window.menuAction(ReportCommand::PrintResults)->trigger();
    EXPECT_EQ(2, printed);

    window.menuAction(ReportCommand::Back)->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST(frmReport, ATextReportIsShownInItsBoxInsteadOfTheGrid) {
    testing::WorkspaceFixture f;
    MadeReport made = hourReport();
    // A non-empty text swaps the table for the text box, which shows the text exactly as given.
    made.shown.text = "Performance Summary for:  PASS.CFG\n\nRun 1   Time 10.500 s\n";
    frmReport window(f.ws, std::move(made), {});
    window.show();
    QApplication::processEvents();
    auto* text = window.findChild<QPlainTextEdit*>("text");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(window.table()->isVisible());
    EXPECT_EQ("Performance Summary for:  PASS.CFG\n\nRun 1   Time 10.500 s\n",
              text->toPlainText().toStdString());

    frmReport grid(f.ws, hourReport(), {});
    grid.show();
    QApplication::processEvents();
    EXPECT_FALSE(grid.findChild<QPlainTextEdit*>("text")->isVisible());
    EXPECT_TRUE(grid.table()->isVisible());
}

TEST(frmReport, WithoutAPrintHookPrintingIsDisabledAndTheWindowFits) {
    testing::WorkspaceFixture f;
    frmReport window(f.ws, hourReport(), {});
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.findChild<QPushButton*>("print")->isEnabled());
    EXPECT_FALSE(window.menuAction(ReportCommand::PrintResults)->isEnabled());
    testing::expectFitsScreen(window);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(frmReportCorrelation, DrawsTheLapsInColumnOrderAndTheFittedLine) {
    // The laps are given in lap order with Max RPM as x and lap time as y, plus slope -0.01 and
    // intercept 132 for the fitted line.
    CorrelationGraph graph{
        "Max RPM vs Lap Time", {7180, 6950, 7100}, {60.8, 62.5, 61.2}, -0.01, 132.0};
    QWidget* printed = nullptr;
    frmReportCorrelation window(graph, [&printed](QWidget& w) { printed = &w; });
    EXPECT_EQ("Correlation", window.windowTitle().toStdString());
    // Its Print menu puts the window itself on paper.
    QAction* print = window.findChild<QAction*>("print");
    ASSERT_NE(nullptr, print);
    print->trigger();
    EXPECT_EQ(&window, printed);
    const PainterChart& chart = window.chart();
    ASSERT_EQ(2, chart.curveCount());
    ASSERT_EQ(3, chart.pointCount());
    // The laps come out sorted by x, so the first point is the 6950 lap with 62.5.
    EXPECT_FLOAT_EQ(6950, chart.pointX(0, 0));
    EXPECT_FLOAT_EQ(62.5, chart.pointY(0, 0));
    // Curve 1 is the line at the same x values, so its third point, at x 7180, is 132 - 71.8 =
    // 60.2.
    EXPECT_FLOAT_EQ(132.0 - 0.01 * 7180, chart.pointY(1, 2));

    graph.slope.reset(); // a constant column: the laps alone
    graph.intercept.reset();
    // Without slope and intercept, only the lap curve is drawn.
    EXPECT_EQ(1, frmReportCorrelation(graph, {}).chart().curveCount());
}

} // namespace
} // namespace kvl
