/*
 * Drives the graph window over real example tests. Each GraphFixture copies the calculation files
 * and one example into a scratch home, opens its configuration, raw header and run table, and
 * selects engine RPM against time; open() then shows the window and builds the graph. Tests act
 * through toolbar actions, menu actions, keys and mouse events, then check the window's logic
 * object, its chart state and pixels grabbed from the views. A modal screen is reached by queuing
 * a zero-delay timer before the action that opens it, so the callback runs inside the modal loop.
 * Scripted dialogs must all be used up by the end of a test.
 */
#include "graphs/screens/frmGraph.hpp"

#include "base/text.hpp"

#include "calc/quantity_codes.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_files.hpp"
#include "graphs/chart_style.hpp"
#include "graphs/screens/frmGraphColors.hpp"
#include "graphs/screens/frmGraphComments.hpp"
#include "graphs/screens/frmGraphFormats.hpp"
#include "graphs/screens/frmGraphScales.hpp"
#include "graphs/screens/frmGraphTitles.hpp"
#include "graphs/screens/graph_chart_view.hpp"
#include "graphs/screens/graph_legend_view.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"

#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kvl {
namespace {

using testing::kExampleOfEachType;
using testing::TypedExample;

// The position of the graph list whose data type has `code`; 0 when none.
int positionOf(Workspace& ws, int code) {
    // The stored dyno type is a double, so it is clamped to -1..99 before the cast to int; a huge
    // or out-of-range stored value then still converts to a defined int.
    const int dynoType = static_cast<int>(
        std::clamp(ws.current.specNumber(section::Dyno, dyno_spec::DynoType), -1.0, 99.0));
    // Entries are looked up from position 1 through lastPosition, and an entry may be empty, so
    // the scan checks it before reading its code.
    const PlotTypeTable types = PLOTTYPES(ws, PlotListKind::Graph, dynoType, false);
    for (int p = 1; p <= types.lastPosition; ++p)
        if (const auto& e = types.entries[static_cast<std::size_t>(p)]; e && e->code == code)
            return p;
    return 0;
}

// An example test opened in its own application type, with engine RPM against time to graph.
struct GraphFixture {
    // The CALC folder is copied whole because the graph computes from those files. The opens run
    // in this order because the raw data path comes from the configuration just read, and the run
    // table is read after the raw header.
    explicit GraphFixture(const TypedExample& example) : f(example.type) {
        std::filesystem::copy(std::filesystem::path(KORVALOG_DATA_DIR) / "CALC",
                              f.home.path() / "CALC", std::filesystem::copy_options::recursive);
        path = testing::copyExample(f.home.path(), example.name);
        EXPECT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
        EXPECT_TRUE(openRawHeader(f.ws.current, f.ws.dialogs, rawDataPath(f.ws.current)));
        readRunTable(f.ws.current, f.ws.dialogs);
        f.ws.library.testOpen = true;
        // The one-time introductions have been seen.
        f.ws.messageFlags.fill(1);
        // Time on the X axis and one selected data type give a graph with exactly one curve, which
        // the tests below count on.
        settings.xAxis = XAxis::Time;
        rpm = positionOf(f.ws, calc_code::EngineRpm);
        EXPECT_NE(0, rpm) << example.name;
        setFlag(settings.selected, rpm, true);
    }

    // The window is shown and exposed before build() is called, so the graph is built in a window
    // that is already on the screen.
    std::unique_ptr<frmGraph> open(GraphWindowHooks hooks = {}, int sectionRow = 0) {
        auto window =
            std::make_unique<frmGraph>(f.ws, settings, view, std::move(hooks), sectionRow);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->build();
        return window;
    }

    testing::WorkspaceFixture f;
    std::string path;
    GraphSettings settings;
    GraphViewSettings view;
    int rpm = 0;
};

// Converting to RGB32 first makes the comparison independent of the grab's pixel format. The
// colour must match exactly, and the scan stops at the first matching pixel.
bool holdsColour(const QImage& image, const QColor& colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixelColor(x, y) == colour) return true;
    return false;
}

// Each footer line gets its own newline, so two footers compare equal only when every line
// matches.
std::string footerText(const GraphScreen& screen) {
    std::string text;
    for (const std::string& line : screen.legend().footer)
        text += line + "\n";
    return text;
}

class GraphWindowOfEachType : public ::testing::TestWithParam<TypedExample> {};

TEST_P(GraphWindowOfEachType, ShowsTheCurvesAndTheirLabelsInTheirColours) {
    GraphFixture g(GetParam());
    auto window = g.open();
    EXPECT_EQ(window->logic().caption(), window->windowTitle().toStdString());
    ASSERT_EQ(1, window->logic().data().curveCount()) << GetParam().name;
    ASSERT_EQ(1u, window->chart().state().curves.size());
    EXPECT_NE(nullptr, window->chart().state().curves[0].series);

    // The first curve's colour is on the chart and on the legend, whose label names the test.
    const QColor first = paletteColour(curveColour(1, g.view.back));
    // The legend frame and the chart are grabbed separately, so the colour must appear in both
    // views and not only in one of them.
    EXPECT_TRUE(holdsColour(window->chartView()->grab().toImage(), first));
    EXPECT_TRUE(holdsColour(window->legendView()->grab().toImage(), first));
    const Legend legend = window->logic().legend();
    ASSERT_EQ(1u, legend.frames.size());
    const std::string name = toLower(GetParam().name);
    // The example name is lowered before the search, so the legend label is expected to hold the
    // name in lower case.
    EXPECT_NE(std::string::npos, legend.frames[0].lines[0].text.find(name))
        << legend.frames[0].lines[0].text;
    EXPECT_TRUE(g.f.dialogs.done());
}

// Spaces are removed from each example's name because googletest allows only letters, digits and
// underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Examples, GraphWindowOfEachType, ::testing::ValuesIn(kExampleOfEachType),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

TEST(frmGraph, TheToolbarAndKeysMoveTheCursorAndTheMenusFollow) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    QAction* cursorMenu = window->menuAction(GraphCommand::Cursor);
    ASSERT_NE(nullptr, cursorMenu);
    EXPECT_EQ("Turn Cursor On", cursorMenu->text().toStdString());
    // The statistics button exists while one cursor is on but stays hidden until dual cursors are
    // turned on.
    EXPECT_FALSE(window->toolAction(GraphCommand::DualAverage)->isVisible());
    EXPECT_EQ("Display the Average values between the Dual cursors.",
              window->toolAction(GraphCommand::DualAverage)->toolTip().toStdString());

    window->toolAction(GraphCommand::CursorOn)->trigger();
    EXPECT_EQ(CursorMode::One, window->logic().cursorMode());
    EXPECT_EQ("Turn Cursor Off", cursorMenu->text().toStdString());
    // The footer and cursor position are captured here so that each later step can be compared
    // with the previous one.
    const std::string placed = footerText(window->logic());
    const double start = window->logic().cursorX().at(0);

    window->toolAction(GraphCommand::CursorRight)->trigger();
    const double stepped = window->logic().cursorX().at(0);
    EXPECT_GT(stepped, start);
    EXPECT_NE(placed, footerText(window->logic()));

    // Shift moves a tenth of the view at once; Left comes back by a single point.
    QTest::keyClick(window->chartView(), Qt::Key_Right, Qt::ShiftModifier);
    const double fast = window->logic().cursorX().at(0);
    // A shifted step must cover more than ten single steps. For example, if one Right press moved
    // 0.01, Shift+Right must move more than 0.1.
    EXPECT_GT(fast - stepped, 10 * (stepped - start));
    QTest::keyClick(window->chartView(), Qt::Key_Left);
    // Left after the shifted step must land between the single-stepped position and the fast one,
    // which shows that it moved back by less than the shifted jump.
    EXPECT_LT(window->logic().cursorX().at(0), fast);
    EXPECT_GT(window->logic().cursorX().at(0), stepped);

    // Dual cursors bring their statistics buttons; Tab hands the keys to the other cursor.
    window->toolAction(GraphCommand::DualCursors)->trigger();
    EXPECT_TRUE(window->toolAction(GraphCommand::DualAverage)->isVisible());
    const int active = window->logic().activeCursor();
    QTest::keyClick(window->chartView(), Qt::Key_Tab);
    // There are two cursors, numbered 0 and 1, so Tab is expected to switch from cursor 0 to 1 or
    // from 1 to 0.
    EXPECT_EQ(1 - active, window->logic().activeCursor());
    EXPECT_TRUE(g.f.dialogs.done());
}

TEST(frmGraph, ADragOutlinesABoxAndZoomsIntoIt) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    GraphChartView* chart = window->chartView();
    // The image before the drag is kept so the pixel under the outline can be compared with the
    // one drawn during the drag.
    const QImage before = chart->grab().toImage();
    const QRectF plot = chart->layout().plot;
    const AxisSettings wideX = window->chart().axis(ChartAxis::X);
    const AxisSettings wideY = window->chart().axis(ChartAxis::Y);
    ASSERT_GT(wideX.maximum, wideX.minimum);
    ASSERT_GT(wideY.maximum, wideY.minimum);
    // Maps fractions of the plot rectangle to a widget point; for example, (0.5, 0.5) is the
    // centre of the plot.
    auto at = [&plot](double across, double down) {
        return (plot.topLeft() + QPointF(plot.width() * across, plot.height() * down)).toPoint();
    };

    // A box in the upper left part of the plot.
    const QPoint from = at(0.1, 0.1), to = at(0.35, 0.4);
    // Press and move without a release leave the drag open, so the outline must exist at this
    // point.
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, to);
    ASSERT_TRUE(window->logic().outline().has_value());
    // The outline is drawn inverted over the chart.
    const QPoint edge((from.x() + to.x()) / 2, from.y());
    const QImage dragging = chart->grab().toImage();
    // Grabbed images are in device pixels, so the widget point is scaled by each image's pixel
    // ratio before it is read.
    EXPECT_NE(before.pixelColor(edge * before.devicePixelRatio()),
              dragging.pixelColor(edge * dragging.devicePixelRatio()));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);

    // Releasing the mouse ends the outline and leaves full view.
    EXPECT_FALSE(window->logic().outline().has_value());
    EXPECT_FALSE(g.view.fullView);
    const double rangeX = wideX.maximum - wideX.minimum, rangeY = wideY.maximum - wideY.minimum;
    const AxisSettings x = window->chart().axis(ChartAxis::X);
    const AxisSettings y = window->chart().axis(ChartAxis::Y);
    // The new scales take in the box, rounded out to their steps, and little more.
    EXPECT_LE(x.minimum, wideX.minimum + 0.11 * rangeX);
    EXPECT_GE(x.maximum, wideX.minimum + 0.34 * rangeX);
    EXPECT_LT(x.maximum, wideX.minimum + 0.5 * rangeX);
    // Screen y grows downward, so a box from 0.1 to 0.4 of the plot's height covers 0.6 to 0.9 of
    // the Y range above its minimum. The 0.61 and 0.89 bounds allow a little slack, and 0.4 limits
    // how far the rounding may widen the range.
    EXPECT_LE(y.minimum, wideY.minimum + 0.61 * rangeY);
    EXPECT_GE(y.maximum, wideY.minimum + 0.89 * rangeY);
    EXPECT_GT(y.minimum, wideY.minimum + 0.4 * rangeY);
    EXPECT_TRUE(g.f.dialogs.done());
}

TEST(frmGraph, F3OpensTheFormatPanelAndBackClosesTheWindow) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    std::vector<std::string> boxes;
    bool shown = false;
    // The timer is queued before F3 so that it fires inside the format panel's modal loop;
    // keyClick returns only after the panel is closed by the close button.
    QTimer::singleShot(0, [&] {
        auto* panel = qobject_cast<frmGraphFormats*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, panel);
        shown = true;
        for (QCheckBox* box : panel->findChildren<QCheckBox*>())
            boxes.push_back(box->text().toStdString());
        panel->findChild<QPushButton*>("close")->click();
    });
    QTest::keyClick(window.get(), Qt::Key_F3);
    EXPECT_TRUE(shown);
    EXPECT_EQ((std::vector<std::string>{"Keep current X axis scales", "Keep current Y axis scales",
                                        "Use the saved view (zoom or full view)"}),
              boxes);
    // Closing the panel with its own button hides the panel's logic but leaves the graph window
    // open.
    EXPECT_FALSE(window->logic().formats().visible());
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(window->chartView(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QDialog::Accepted, window->result());
}

TEST(frmGraph, TheFormatPanelSavesTheGraphAndLoadsItBack) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    GraphFormatsPanel& logic = window->logic().formats();
    // The logic is opened before the widget is built on it; no format has been saved yet, so the
    // list starts empty.
    logic.open();
    frmGraphFormats panel(logic, window.get());
    panel.show();
    auto* list = panel.findChild<QListWidget*>("formats");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, list->count());

    QTest::keyClicks(panel.findChild<QLineEdit*>("name"), "Wide");
    panel.findChild<QPushButton*>("save")->click();
    EXPECT_TRUE(std::filesystem::exists(graphFormatsFolder(g.f.ws) / "Wide"));
    ASSERT_EQ(1, list->count());
    EXPECT_EQ("Wide", list->item(0)->text().toStdString());
    EXPECT_TRUE(panel.isVisible());

    // Zoomed in, the saved full view is what picking the format would bring back.
    window->toolAction(GraphCommand::ZoomInX)->trigger();
    ASSERT_FALSE(g.view.fullView);
    // The row is cleared first so that selecting row 0 counts as a change, even if that row was
    // already current.
    list->setCurrentRow(-1);
    list->setCurrentRow(0);
    EXPECT_EQ(GraphFormatsPanel::kPickedAutoScaled,
              panel.findChild<QLabel*>("status")->text().toStdString());
    // A picked format that is auto-scaled leaves no Y scale to keep, so that box is disabled.
    EXPECT_FALSE(panel.findChild<QCheckBox*>("keepY")->isEnabled());

    panel.findChild<QPushButton*>("ok")->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(QDialog::Accepted, panel.result());
    // OK applies the picked format, so the view returns to the saved full view and the settings
    // take the format's name.
    EXPECT_TRUE(g.view.fullView);
    EXPECT_EQ("Wide", g.settings.formatName);
    EXPECT_TRUE(g.f.dialogs.done());
}

TEST(frmGraph, AddTestLaysTheChosenTestOverTheGraph) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    // A second copy of the same example under another name is the file that the scripted file
    // dialog returns.
    const std::string other =
        testing::copyExample(g.f.home.path(), kExampleOfEachType[0].name, "Other");
    g.f.dialogs.expectFile("Add Test to Graph", other);
    window->menuAction(GraphCommand::AddTest)->trigger();
    // The count includes the test that was already open, so one added test gives two overlays and
    // two curves.
    EXPECT_EQ(2, window->logic().overlayCount());
    EXPECT_EQ(2u, window->chart().state().curves.size());
    // Now laid over: the top menu offers the single test again.
    const QList<QAction*> top = window->findChild<QMenuBar*>()->actions();
    EXPECT_TRUE(std::any_of(top.begin(), top.end(),
                            [](QAction* a) { return a->text() == "&Single Test"; }));

    // A click on the second test's frame in the legend picks it for time alignment: frames of a
    // label and one line each, 30 units apart from the top (990), so the second spans 780-870.
    GraphLegendView* legend = window->legendView();
    // The frame positions in the comment above hold only for the small-window legend style, so the
    // test stops here if the style is large.
    ASSERT_FALSE(legend->style().largeWindow);
    EXPECT_EQ(0, window->logic().highlightedOverlay());
    QTest::mouseClick(legend, Qt::LeftButton, {},
                      QPoint(legend->width() / 2, static_cast<int>(legend->height() * 0.17)));
    EXPECT_EQ(1, window->logic().highlightedOverlay());
    EXPECT_TRUE(g.f.dialogs.done());
}

TEST(frmGraph, TheOpenerShowsTheCalculationMenuAndTheHelp) {
    GraphFixture g(kExampleOfEachType[0]);
    int helped = 0;
    GraphWindowHooks hooks;
    hooks.help = [&helped] { ++helped; };
    // This stands in for the Calculation Menu: it adds Distance to the selection and returns true,
    // which the window treats as a request to rebuild with two curves.
    hooks.dataToGraph = [&g] {
        // The user adds a second data type and chooses Make Graph.
        const int speed = positionOf(g.f.ws, calc_code::Distance);
        EXPECT_NE(0, speed);
        setFlag(g.settings.selected, speed, true);
        return true;
    };
    auto window = g.open(std::move(hooks));
    window->menuAction(GraphCommand::Help)->trigger();
    EXPECT_EQ(1, helped);
    window->menuAction(GraphCommand::DataToGraph)->trigger();
    EXPECT_EQ(2, window->logic().data().curveCount());
    EXPECT_TRUE(g.f.dialogs.done());
}

TEST(frmGraph, TheSectionKeepingEditIsLeftWithItsOwnCaption) {
    GraphFixture g(kExampleOfEachType[0]);
    // A section row of 1 opens the window in its section-keeping mode, whose first top-level menu
    // item is Back with its own caption.
    auto window = g.open({}, 1);
    const QList<QAction*> top = window->findChild<QMenuBar*>()->actions();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(GraphScreen::kSectionBackCaption, top.front()->text().toStdString());
    EXPECT_EQ(top.front(), window->menuAction(GraphCommand::Back));
    // No other tests, graph types or history in this mode.
    EXPECT_TRUE(std::none_of(top.begin(), top.end(),
                             [](QAction* a) { return a->text() == "Graph &Type"; }));
}

TEST(frmGraph, ShowGraphWindowBuildsOnceShownAndReturnsWhenClosed) {
    GraphFixture g(kExampleOfEachType[0]);
    // The -1 start value shows whether the timer callback ever reached the built graph.
    int curves = -1;
    // The window repaints while it computes: look until the graph is there, then go back.
    QTimer poll;
    // showGraphWindow runs its own modal loop, so the check runs from a repeating zero-interval
    // timer. It waits for a built graph, and stops the timer before Back so the timer cannot fire
    // again on a closing window.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmGraph*>(QApplication::activeModalWidget());
        if (window == nullptr || window->logic().data().curveCount() == 0) return;
        poll.stop();
        curves = window->logic().data().curveCount();
        window->menuAction(GraphCommand::Back)->trigger();
    });
    poll.start(0);
    showGraphWindow(nullptr, g.f.ws, g.settings, g.view, {});
    EXPECT_EQ(1, curves);
    EXPECT_TRUE(g.f.dialogs.done());
}

// Runs `command` from the menus and hands the modal screen it opens to `use`.
template <typename Screen, typename Use>
bool openedFromMenu(frmGraph& window, GraphCommand command, Use use) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* screen = qobject_cast<Screen*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, screen);
        shown = true;
        use(*screen);
    });
    window.menuAction(command)->trigger();
    return shown;
}

TEST(frmGraph, TheScaleScreenChecksItsFieldsAndItsScalesAreDrawn) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    // The value 20000 is refused when Return is pressed, and the range warning must appear exactly
    // once. The fields are then set to 3 and 1, so OK gives a user time scale from 1 to 3.
    g.f.dialogs.expectExactly(
        "Max Time, sec you entered = 20000.  Value must be between -10000 and  10000 .");
    EXPECT_TRUE(openedFromMenu<frmGraphScales>(
        *window, GraphCommand::SpecifyScales, [](frmGraphScales& screen) {
            // Choosing user scales is what enables the time group checked next.
            screen.findChild<QRadioButton*>("user")->click();
            auto* maximum = screen.findChild<QLineEdit*>("item4");
            EXPECT_TRUE(maximum->parentWidget()->isEnabled()); // the time group
            maximum->setFocus();
            maximum->selectAll();
            QTest::keyClicks(maximum, "20000");
            // Return is what runs the field check that the expected warning answers.
            QTest::keyClick(maximum, Qt::Key_Return);
            maximum->selectAll();
            QTest::keyClicks(maximum, "3");
            auto* minimum = screen.findChild<QLineEdit*>("item5");
            minimum->selectAll();
            QTest::keyClicks(minimum, "1");
            screen.findChild<QPushButton*>("ok")->click();
        }));
    EXPECT_TRUE(g.f.dialogs.done());
    EXPECT_TRUE(g.view.scales.userScales);
    EXPECT_DOUBLE_EQ(3, window->chart().axis(ChartAxis::X).maximum);
    EXPECT_DOUBLE_EQ(1, window->chart().axis(ChartAxis::X).minimum);
}

TEST(frmGraph, TitlesAndCommentsScreensChangeTheGraphsTexts) {
    GraphFixture g(kExampleOfEachType[0]);
    auto window = g.open();
    EXPECT_TRUE(openedFromMenu<frmGraphTitles>(
        *window, GraphCommand::EditTitles, [](frmGraphTitles& screen) {
            auto* edit = screen.findChild<QLineEdit*>("newText");
            QTest::keyClicks(edit, "My title");
            // Down moves the selection in the titles list to row 1, so Use New is expected to
            // apply the typed text to that row.
            QTest::keyClick(edit, Qt::Key_Down);
            EXPECT_EQ(1, screen.findChild<QListWidget*>("titles")->currentRow());
            screen.findChild<QPushButton*>("useNew")->click();
        }));
    EXPECT_TRUE(g.view.titles.on);
    EXPECT_EQ("My title", window->logic().graphTitle());

    EXPECT_TRUE(openedFromMenu<frmGraphComments>(
        *window, GraphCommand::EditComments, [](frmGraphComments& screen) {
            auto* comment = screen.findChild<QPlainTextEdit*>("comment");
            EXPECT_TRUE(comment->isReadOnly());
            // The comment text becomes editable only once its include box is ticked.
            screen.findChild<QCheckBox*>("include1")->click();
            EXPECT_FALSE(comment->isReadOnly());
            screen.findChild<QPushButton*>("ok")->click();
        }));
    EXPECT_TRUE(g.view.printed.testComments);
}

TEST(frmGraphColors, ASampleSetsTheLastFocusedFieldAndOkStoresTheTable) {
    testing::WorkspaceFixture f;
    BackColour back = BackColour::White;
    frmGraphColors screen(f.ws, back);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    auto* field = screen.findChild<QLineEdit*>("line3");
    EXPECT_FALSE(field->isEnabled());
    auto* useColours = screen.findChild<QComboBox*>("useUserColours");
    // setCurrentIndex does not emit activated, and the screen responds to activated, so the signal
    // is emitted by hand.
    useColours->setCurrentIndex(1);
    emit useColours->activated(1);
    screen.findChild<QRadioButton*>("back0")->click();
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    // Pending events are processed so that the field's focus-in is delivered before the sample
    // click, which goes to the field that last had focus.
    QApplication::processEvents();
    screen.findChild<QAbstractButton*>("sample9")->click();
    EXPECT_EQ("9", field->text().toStdString());
    screen.findChild<QPushButton*>("ok")->click();
    // The back0 radio leads to a black background, which the screen writes back only when OK is
    // pressed.
    EXPECT_EQ(BackColour::Black, back);
    // The value from field line3 is stored in the first row of the user colour table at index 2,
    // and the combo choice is stored as 1.
    EXPECT_EQ(9, f.ws.preferences.userColourTable[0][2]);
    EXPECT_EQ(1, f.ws.preferences.useUserColours);
}

} // namespace
} // namespace kvl
