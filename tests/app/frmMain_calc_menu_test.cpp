// The Calculation Menu as the main screen opens it, on the supplied menus and an example test of
// each application type.

#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/screens/frmMain.hpp"
#include "app/startup.hpp"
#include "graphs/screens/frmCalcMenu.hpp"
#include "graphs/screens/frmGraph.hpp"
#include "reports/screens/frmReport.hpp"

#include "support/examples.hpp"
#include "support/modal_steps.hpp"
#include "support/program_fixture.hpp"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

namespace kvl {
namespace {

using testing::ModalSteps;

// The fixture builds a program of the example's type, seeds its home from the data folder and
// opens a copy of the example as the start test. The close question is turned off so teardown
// shows no prompt. Failures are EXPECTs, so the test goes on from whatever state results.
struct CalcHome : testing::ProgramFixture {
    explicit CalcHome(const testing::TypedExample& example) : ProgramFixture(example.type) {
        std::string error;
        EXPECT_TRUE(seedProgramFolder(home.path(), KORVALOG_DATA_DIR, error)) << error;
        EXPECT_TRUE(openStartTest(program, testing::copyExample(home.path(), example.name)));
        window.setAskOnClose(false);
    }
    // As a member, the window is built before the constructor body runs. It therefore exists
    // before the folder is seeded and the example opened.
    frmMain window{program};
};

// Looks up a named child and records a failure naming it when absent. It then returns null, and a
// caller that dereferences the result crashes the test.
template <typename T> T* child(QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(nullptr, widget) << name.toStdString();
    return widget;
}

// The menu's numbered combo boxes are named input1, input2, and so on; n = 5 finds "input5".
QComboBox* input(frmCalcMenu& menu, int n) {
    return child<QComboBox>(menu, QString("input%1").arg(n));
}

// Delivers one key press straight to the widget, synchronously, with no release event.
void press(QWidget& window, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

// The first `count` rows of the list that are data types (not headings); their positions.
std::vector<int> selectTypes(frmCalcMenu& menu, int count, int code = 0) {
    std::vector<int> chosen;
    auto* list = child<QListWidget>(menu, "selection");
    // Stops after `count` selections or at the list's end, so fewer may come back. Callers assert
    // the size.
    for (int i = 0; i < list->count() && static_cast<int>(chosen.size()) < count; ++i) {
        // Each row keeps its position in the plot-type table under Qt::UserRole. Rows whose table
        // entry is empty are headings.
        const int position = list->item(i)->data(Qt::UserRole).toInt();
        const auto& entry = menu.logic().plotTypes().entries[static_cast<std::size_t>(position)];
        // A nonzero code limits the choice to entries with that code. With code 1 and count 1, the
        // first row of code 1 is picked.
        if (!entry || (code != 0 && entry->code != code)) continue;
        list->item(i)->setSelected(true);
        chosen.push_back(position);
    }
    return chosen;
}

TEST(CalcMenuFromTheMainScreen, MakeGraphStoresTheChoicesAndOpensTheGraphInEachType) {
    for (const testing::TypedExample& c : testing::kExampleOfEachType) {
        SCOPED_TRACE(c.name);
        CalcHome h(c);
        std::vector<int> chosen;
        ModalSteps steps;
        steps.on<frmCalcMenu>([&](frmCalcMenu& menu) {
            EXPECT_EQ("Make Graph", child<QPushButton>(menu, "action")->text().toStdString());
            // Dyno offers the x axis in input1; the other types offer it in input2.
            const int xInput = c.type == ApplicationType::Dyno ? 1 : 2;
            QComboBox* x = input(menu, xInput);
            // If no item starts with "Time", findText gives -1, which clears the choice, and the
            // xAxis check fails.
            x->setCurrentIndex(x->findText("Time", Qt::MatchStartsWith));
            // Only the Road Racing type has a "pick" button.
            EXPECT_EQ(menu.findChild<QPushButton*>("pick") != nullptr,
                      c.type == ApplicationType::RoadRacing);
            chosen = selectTypes(menu, 2);
            ASSERT_EQ(2u, chosen.size());
            const std::string summary = child<QLabel>(menu, "summary")->text().toStdString();
            // The summary must begin with its heading and the first indented item.
            EXPECT_EQ(0u, summary.find("Data Selected to Graph (8 types max):\n      - "));
            // The line count is the newlines plus one: the heading plus one line for each of the
            // two chosen types.
            EXPECT_EQ(3u, std::count(summary.begin(), summary.end(), '\n') + 1u);
            press(menu, Qt::Key_Return);
        });
        // The graph window opens on the choice and goes back to the main screen.
        int curves = 0;
        // Reads the curve count of the graph that opens, then rejects it so control returns to the
        // main screen.
        steps.on<frmGraph>([&](frmGraph& graph) {
            curves = graph.logic().data().curveCount();
            graph.reject();
        });
        h.dialogs.expect("This is the Graph Screen.");
        h.window.run(Command::Graphs);
        // Two chosen types give two curves.
        EXPECT_EQ(2, curves);
        EXPECT_TRUE(steps.done());
        EXPECT_TRUE(h.dialogs.done());
        const GraphSettings& g = h.program.config.graphSettings;
        EXPECT_EQ(XAxis::Time, g.xAxis);
        // The graph type is 0, an ordinary graph, and the chosen positions are flagged in the
        // stored selection.
        EXPECT_EQ(0, g.graphType);
        for (int p : chosen)
            EXPECT_TRUE(isFlagged(g.selected, p)) << p;
    }
}

TEST(CalcMenuFromTheMainScreen, MakeReportShowsTheComputedTableInEachType) {
    for (const testing::TypedExample& c : testing::kExampleOfEachType) {
        SCOPED_TRACE(c.name);
        CalcHome h(c);
        // 0 to 10 s by 1 s of all data, no range average: restored into the inputs.
        h.program.config.reportSettings.values = {"0", "1", "0", "0", "0", "10",
                                                  "1", "0", "1", "",  ""};
        std::vector<int> engine;
        ModalSteps steps;
        steps
            .on<frmCalcMenu>([&](frmCalcMenu& menu) {
                EXPECT_EQ("Make Report", child<QPushButton>(menu, "action")->text().toStdString());
                EXPECT_EQ("10", child<QLineEdit>(menu, "input6")->text().toStdString());
                EXPECT_EQ("Ending Time, sec",
                          child<QLabel>(menu, "caption6")->text().toStdString());
                EXPECT_TRUE(child<QLabel>(menu, "note")->isVisibleTo(&menu));
                // Picks the first type whose code is 1 and keeps its plot-type position.
                engine = selectTypes(menu, 1, 1);
                ASSERT_EQ(1u, engine.size());
                child<QPushButton>(menu, "action")->click();
            })
            .on<frmReport>([&](frmReport& report) {
                const QAbstractItemModel* grid = report.table()->model();
                // From 0 to 10 s by 1 s gives 11 rows, with a time column and one column for the
                // chosen type.
                ASSERT_EQ(11, grid->rowCount());
                ASSERT_EQ(2, grid->columnCount());
                EXPECT_EQ("Seconds", grid->headerData(0, Qt::Horizontal).toString().toStdString());
                // Row 10 is 10 s, shown with two decimals.
                EXPECT_EQ("10.00", grid->index(10, 0).data().toString().toStdString());
                EXPECT_GT(grid->index(5, 1).data().toString().toDouble(), 0);
                EXPECT_FALSE(child<QLabel>(report, "header1")->text().isEmpty());
                // The report's Back action closes it, which ends the run.
                report.menuAction(ReportCommand::Back)->trigger();
            });
        h.window.run(Command::Reports);
        EXPECT_TRUE(steps.done());
        EXPECT_TRUE(h.dialogs.done());
        ASSERT_EQ(1u, engine.size());
        EXPECT_TRUE(isFlagged(h.program.config.reportSettings.selected, engine[0]));
    }
}

TEST(CalcMenuFromTheMainScreen, HistogramsPreselectsAHistogramAndCancelKeepsTheSettings) {
    CalcHome h(testing::kExampleOfEachType[0]);
    // With position 1 flagged, Histograms opens with input1 at 1. The x-axis choice and the type
    // list are then disabled, and input5 is enabled.
    setFlag(h.program.config.graphSettings.selected, 1, true);
    // A copy is kept to show that Escape writes nothing to the graph settings.
    const GraphSettings before = h.program.config.graphSettings;
    ModalSteps steps;
    steps.on<frmCalcMenu>([&](frmCalcMenu& menu) {
        EXPECT_EQ(1, input(menu, 1)->currentIndex());
        EXPECT_FALSE(input(menu, 2)->isEnabled()); // the x axis is an ordinary graph's
        EXPECT_TRUE(input(menu, 5)->isEnabled());
        EXPECT_FALSE(child<QListWidget>(menu, "selection")->isEnabled());
        EXPECT_EQ("Histogram RPM Increment", child<QLabel>(menu, "caption5")->text().toStdString());
        // The shock-velocity types change the increments offered.
        input(menu, 1)->setCurrentIndex(5);
        EXPECT_EQ("1", input(menu, 5)->itemText(0).toStdString());
        EXPECT_EQ("Histogram Velocity Increment",
                  child<QLabel>(menu, "caption5")->text().toStdString());
        EXPECT_TRUE(child<QListWidget>(menu, "selection")->isEnabled());
        press(menu, Qt::Key_Escape);
    });
    h.window.run(Command::Histograms);
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(h.program.config.graphSettings == before);

    // From an ordinary graph the graph menu keeps the ordinary graph.
    steps.on<frmCalcMenu>([&](frmCalcMenu& menu) {
        // The same steps object is reused. The graph menu opens with input1 at 0, the ordinary
        // graph.
        EXPECT_EQ(0, input(menu, 1)->currentIndex());
        child<QPushButton>(menu, "cancel")->click();
    });
    // Triggering the menu-bar action covers the path that does not go through run().
    h.window.action(Command::GraphMenu)->trigger();
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(h.dialogs.done());
}

} // namespace
} // namespace kvl
