/*
 * Runs the Graph Screen's window around a GraphScreen (`logic_`) that draws into the window's
 * PainterChart. The menus and toolbar are built once from the logic's entries. Each click, like
 * each command from the chart view, goes through runCommand. runCommand asks the logic to run the
 * command, carries out the GraphViewAction it returns (sub-dialogs, picking a test, history,
 * printing, closing), then refreshes captions, checks, toolbar visibility and both views. build
 * recomputes the graph under the wait cursor, and showGraphWindow schedules it for just after the
 * window shows. Esc and the close box go through the Back command, so the window closes only when
 * the logic answers Close.
 */
#include "graphs/screens/frmGraph.hpp"

#include "graphs/screens/graph_picture.hpp"

#include "formats/test_config.hpp"
#include "graphs/screens/frmGraphComments.hpp"
#include "graphs/screens/frmGraphFormats.hpp"
#include "graphs/screens/frmGraphScales.hpp"
#include "graphs/screens/frmGraphTitles.hpp"
#include "graphs/screens/graph_chart_view.hpp"
#include "graphs/screens/graph_legend_view.hpp"
#include "graphs/screens/graph_tool_icons.hpp"
#include "library/library_folders.hpp"
#include "library/screens/frmHistory.hpp"
#include "library/workspace.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace kvl {

namespace {

// The hourglass while the graph is computed again.
class BusyPointer {
  public:
    // The override cursor is pushed only when `busy` is true, and the destructor pops only in that
    // case, so each instance leaves the application's cursor stack as it found it.
    explicit BusyPointer(bool busy) : busy_(busy) {
        if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyPointer() {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    // Copies are deleted so that no second object can restore a cursor it never set.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    bool busy_;
};

// The commands that make the logic compute the graph again and so earn the wait cursor in
// runCommand; every other command returns false and runs with the normal pointer.
bool recomputes(GraphCommand command) {
    using C = GraphCommand;
    switch (command) {
    case C::MultipliersAuto:
    case C::MultipliersOff:
    case C::AutoScale:
    case C::SingleTest:
    case C::MultipleTests:
    case C::AdjustedTiming:
    case C::OriginalTiming:
    case C::ResetTiming:
    case C::AlignLeft:
    case C::AlignRight:
        return true;
    default:
        return false;
    }
}

// Read when an action fires, so a menu or toolbar click with Shift held passes shift = true to
// runCommand.
bool shiftHeld() {
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

} // namespace

// `chart_` is declared before `logic_`, so it is already constructed when the logic is handed a
// reference to it; the logic's beep hook sounds the application bell.
frmGraph::frmGraph(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
                   GraphWindowHooks hooks, int sectionRow, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ws_(ws), hooks_(std::move(hooks)),
      logic_(ws, settings, view, chart_, sectionRow, {[] { QApplication::beep(); }}) {
    setObjectName("frmGraph");
    prepareGraphChart(chart_);
    auto* bar = new QMenuBar(this);
    buildMenus(bar);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("toolbar");
    buildToolbar();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    chartView_ = new GraphChartView(chart_, logic_, splitter);
    legendView_ = new GraphLegendView(logic_, splitter);
    splitter->addWidget(chartView_);
    splitter->addWidget(legendView_);
    // The legend takes about a fifth of the width.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    // Whatever the logic draws on the chart only repaints the chart view; the legend is updated by
    // refresh.
    chart_.onDraw([this] { chartView_->update(); });
    connect(chartView_, &GraphChartView::changed, this, &frmGraph::refresh);
    connect(chartView_, &GraphChartView::command, this, &frmGraph::runCommand);
    connect(legendView_, &GraphLegendView::clicked, this, &frmGraph::refresh);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(bar);
    column->addWidget(toolbar_);
    column->addWidget(splitter, 1);
    // Title, checks and toolbar are set before fitting, so the first size is taken with the final
    // captions.
    refresh();
    fitToScreen(*this, {1120, 780});
    // Sizes come from the fitted width: a width of 1120 gives 896 to the chart and 224 to the
    // legend, matching the 4:1 stretch.
    splitter->setSizes({width() * 4 / 5, width() / 5});
    chartView_->setFocus();
}

// Entries are walked in order, so menuActions_[i] always belongs to menuEntries_[i], which
// menuAction and refresh rely on. An entry with no caption becomes an action on the bar itself.
// Others go under a menu created on first use of its name, and sub-menus are keyed by (menu,
// sub-menu), so the same sub-menu name under two menus stays two sub-menus.
void frmGraph::buildMenus(QMenuBar* bar) {
    menuEntries_ = logic_.menus();
    std::map<std::string, QMenu*> menus;
    std::map<std::pair<std::string, std::string>, QMenu*> submenus;
    for (std::size_t i = 0; i < menuEntries_.size(); ++i) {
        const GraphMenuEntry& entry = menuEntries_[i];
        QAction* action = nullptr;
        if (entry.caption.empty()) {
            action = bar->addAction(q(entry.menu));
        } else {
            QMenu*& menu = menus[entry.menu];
            if (menu == nullptr) menu = bar->addMenu(q(entry.menu));
            QMenu* host = menu;
            if (!entry.submenu.empty()) {
                QMenu*& submenu = submenus[{entry.menu, entry.submenu}];
                if (submenu == nullptr) submenu = menu->addMenu(q(entry.submenu));
                host = submenu;
            }
            action = host->addAction(q(entry.caption));
        }
        if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(q(entry.shortcut)));
        // Alternatives of a sub-menu show which is in use; so do entries that are ever checked.
        action->setCheckable(!entry.submenu.empty() || entry.checked);
        // The entry is looked up when triggered: its command may have changed since.
        connect(action, &QAction::triggered, this,
                [this, i] { runCommand(menuEntries_[i].command, shiftHeld()); });
        menuActions_.push_back(action);
    }
}

// Buttons get only an icon chosen by command and are named tool0, tool1, … by position;
// toolActions_[i] pairs with toolButtons_[i].
void frmGraph::buildToolbar() {
    toolButtons_ = logic_.toolbar();
    for (std::size_t i = 0; i < toolButtons_.size(); ++i) {
        const GraphToolButton& button = toolButtons_[i];
        QAction* action = toolbar_->addAction(graphToolIcon(button.command), QString());
        action->setToolTip(q(button.toolTip));
        action->setObjectName(QString("tool%1").arg(i));
        connect(action, &QAction::triggered, this,
                [this, i] { runCommand(toolButtons_[i].command, shiftHeld()); });
        toolActions_.push_back(action);
    }
}

// Linear search returning the first match; nullptr when no menu entry carries the command.
QAction* frmGraph::menuAction(GraphCommand command) const {
    for (std::size_t i = 0; i < menuEntries_.size(); ++i)
        if (menuEntries_[i].command == command) return menuActions_[i];
    return nullptr;
}

QAction* frmGraph::toolAction(GraphCommand command) const {
    for (std::size_t i = 0; i < toolButtons_.size(); ++i)
        if (toolButtons_[i].command == command) return toolActions_[i];
    return nullptr;
}

// Fresh entries are written over the existing actions by position, bounded by both counts, so
// entries beyond the actions built at construction are ignored. An entry that becomes checked is
// made checkable, but checkability is never turned off here. menuEntries_ is replaced last, so the
// triggered lambdas run the current commands.
void frmGraph::refresh() {
    setWindowTitle(q(logic_.caption()));
    const std::vector<GraphMenuEntry> entries = logic_.menus();
    for (std::size_t i = 0; i < entries.size() && i < menuActions_.size(); ++i) {
        const GraphMenuEntry& entry = entries[i];
        QAction* action = menuActions_[i];
        action->setText(q(entry.caption.empty() ? entry.menu : entry.caption));
        if (entry.checked) action->setCheckable(true);
        action->setChecked(entry.checked);
    }
    menuEntries_ = entries;
    toolButtons_ = logic_.toolbar();
    for (std::size_t i = 0; i < toolButtons_.size() && i < toolActions_.size(); ++i)
        toolActions_[i]->setVisible(toolButtons_[i].visible);
    chartView_->update();
    legendView_->update();
}

// The inner scope ends the wait cursor before refresh repaints.
void frmGraph::build() {
    {
        const BusyPointer busy(true);
        logic_.build();
    }
    refresh();
}

// The wait cursor covers only the logic's run and is released before act, so dialogs opened by the
// returned action show the normal pointer. refresh comes after act so that what those dialogs
// changed is shown.
void frmGraph::runCommand(GraphCommand command, bool shift) {
    GraphViewAction action;
    {
        const BusyPointer busy(recomputes(command));
        action = logic_.run(command, shift);
    }
    act(action);
    refresh();
}

void frmGraph::act(GraphViewAction action) {
    switch (action) {
    case GraphViewAction::ShowFormats: {
        frmGraphFormats panel(logic_.formats(), this);
        panel.exec();
        break;
    }
    // scalesClosed is reported however the scales dialog was closed.
    case GraphViewAction::ShowScales: {
        GraphScalesScreen scales = logic_.scalesScreen();
        frmGraphScales screen(scales, this);
        screen.exec();
        logic_.scalesClosed();
        break;
    }
    case GraphViewAction::ShowTitles:
        editTitles(this);
        break;
    // The comments screen can open the title editor over itself; `screen` is captured by
    // reference, which holds while exec runs.
    case GraphViewAction::ShowComments: {
        GraphCommentsScreen comments = logic_.commentsScreen();
        frmGraphComments screen(
            comments, [this, &screen] { editTitles(&screen); }, this);
        screen.exec();
        break;
    }
    case GraphViewAction::PickTest:
        pickTest();
        break;
    case GraphViewAction::ShowHistory:
        showHistory();
        break;
    // The graph is rebuilt only when the hook exists and reports that the user chose Make Graph.
    case GraphViewAction::DataToGraph:
        if (hooks_.dataToGraph && hooks_.dataToGraph()) build();
        break;
    case GraphViewAction::ShowHelp:
        if (hooks_.help) hooks_.help();
        break;
    case GraphViewAction::PrintColour:
    case GraphViewAction::PrintBlackWhite:
        print(action == GraphViewAction::PrintBlackWhite);
        break;
    case GraphViewAction::PageSetup:
        if (hooks_.pageSetup) hooks_.pageSetup();
        break;
    // The only path that closes the window, since reject runs Back instead of closing.
    case GraphViewAction::Close:
        accept();
        break;
    case GraphViewAction::None:
    case GraphViewAction::Repaint:
        break;
    }
}

// Without a print hook the user is told the feature is not yet available, and nothing is printed.
void frmGraph::print(bool patterns) {
    if (!hooks_.print) {
        ws_.dialogs.inform(kNotYetAvailable);
        return;
    }
    hooks_.print(logic_, chart_, patterns);
}

// Refreshes after the editor closes, also when it was opened over the comments screen.
void frmGraph::editTitles(QWidget* over) {
    GraphTitlesScreen titles = logic_.titlesScreen([] { QApplication::beep(); });
    frmGraphTitles screen(titles, hooks_.help, over);
    screen.exec();
    refresh();
}

// Uses the library's own open screen when the workspace has one, otherwise a plain file dialog in
// the library folder filtered on .cfg files; a cancelled choice adds nothing. The window is
// refreshed by runCommand after act returns.
void frmGraph::pickTest() {
    const std::optional<std::string> path =
        ws_.libraryScreens
            ? ws_.libraryScreens->chooseFileToOpen(ws_, ConfigKind::Test)
            : ws_.dialogs.chooseFile("Add Test to Graph", libraryFolder(ws_).string(),
                                     {"Config Files (*.cfg)", "All Files (*.*)"}, false);
    if (!path) return;
    const BusyPointer busy(true);
    logic_.addTest(*path);
}

// After the log closes, its choice decides the graph: marked tests give the multiple-test graph,
// the current test alone gives the single-test graph, and no choice rebuilds the graph as it
// stands.
void frmGraph::showHistory() {
    frmHistory history(ws_, HistoryScreen::Purpose::Graph, "Graph", this);
    history.setPrinting(hooks_.printWindow, hooks_.pageSetup);
    history.exec();
    switch (history.logic().choice()) {
    case HistoryScreen::Choice::Marked:
        runCommand(GraphCommand::MultipleTests);
        break;
    case HistoryScreen::Choice::CurrentOnly:
        runCommand(GraphCommand::SingleTest);
        break;
    case HistoryScreen::Choice::None:
        build();
        break;
    }
}

// Routes Esc and the close box through the logic's Back handling instead of QDialog::reject.
void frmGraph::reject() {
    runCommand(GraphCommand::Back);
}

void showGraphWindow(QWidget* parent, Workspace& ws, GraphSettings& settings,
                     GraphViewSettings& view, GraphWindowHooks hooks, int sectionRow) {
    frmGraph window(ws, settings, view, std::move(hooks), sectionRow, parent);
    // Built once the window shows, so that the build's messages stand over it.
    QTimer::singleShot(0, &window, [&window] { window.build(); });
    window.exec();
}

} // namespace kvl
