/*
 * Main window for the MainScreen logic, built from the logic's lists: the command buttons, the
 * summary panel, the numbered-tests panel and the menus. The summary panel holds the summary text,
 * the run list, the comments, the results grid and the small graph. Every button or menu entry
 * calls run, which gets a ViewAction from logic_.run, opens the matching window modally and then
 * calls refresh. refresh sets refreshing_ while it refills the widgets, so the run-list and
 * comment handlers do not write back into the logic; refreshResults then redraws the grid and the
 * graph. The calc menu, report and graph windows reach each other through hook lambdas that call
 * back into this window.
 */
#include "app/screens/frmMain.hpp"

#include "app/help_pages.hpp"
#include "app/program.hpp"
#include "app/screens/frmCriticalProblem.hpp"
#include "app/screens/frmEmail.hpp"
#include "app/screens/frmHelp.hpp"
#include "app/screens/print_commands.hpp"
#include "app/screens/small_graph_view.hpp"
#include "reports/screens/qt_print_jobs.hpp"

#include "calc/redetermine_runs.hpp"
#include "calc/screens/frmDynoSpecs.hpp"

#include "graphs/output_requests.hpp"
#include "graphs/screens/frmCalcMenu.hpp"
#include "graphs/screens/frmGraph.hpp"
#include "graphs/screens/frmGraphColors.hpp"

#include "library/screens/frmHistory.hpp"
#include "library/screens/frmOpenTest.hpp"
#include "library/screens/frmPreferences.hpp"
#include "logger/screens/frmCkCom.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"
#include "reports/report_maker.hpp"
#include "reports/screens/frmReport.hpp"
#include "specs/screens/frmSpecs.hpp"
#include "specs/screens/spec_windows.hpp"
#include "specs/track_conditions.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace kvl {
frmMain::frmMain(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), logic_(program) {
    setObjectName("frmMain");
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);

    auto* buttonGrid = new QGridLayout;
    int index = 0;
    for (const MainButton& b : logic_.buttons()) {
        auto* button = new QPushButton(q(b.caption), central);
        Command command = b.command;
        // Object names are "button" plus the command's number, one per command.
        button->setObjectName(QString("button%1").arg(static_cast<int>(command)));
        connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
        // Keyed by command so refresh can update the captions that follow the state.
        buttons_[command] = button;
        // Three to a row keeps the longest captions whole on a small screen.
        buttonGrid->addWidget(button, index / 3, index % 3);
        ++index;
    }
    column->addLayout(buttonGrid);

    summaryPanel_ = new QGroupBox("Current Test Summary", central);
    summaryPanel_->setObjectName("summaryPanel");
    auto* panelRows = new QVBoxLayout(summaryPanel_);
    auto* panel = new QHBoxLayout;
    panelRows->addLayout(panel, 1);
    summary_ = new QLabel(summaryPanel_);
    summary_->setObjectName("summary");
    summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    panel->addWidget(summary_, 1);
    auto* runsColumn = new QVBoxLayout;
    runsColumn->addWidget(new QLabel("See Runs", summaryPanel_));
    runs_ = new QListWidget(summaryPanel_);
    runs_->setObjectName("runs");
    runsColumn->addWidget(runs_, 1);
    // Ignored while refresh refills the list, since clear and setCurrentRow fire this signal; an
    // emptied list reports row -1.
    connect(runs_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        logic_.selectRunAt(row);
        refreshResults();
    });
    auto* selector = new QHBoxLayout;
    for (const char* caption : {"|<", "<", ">", ">|"}) {
        // As narrow as their captions, so the list of runs sets the column's width.
        auto* button = new QToolButton(summaryPanel_);
        button->setText(caption);
        std::string text = caption;
        // The caption itself is the text handed to selectRun, so the captions and the logic's
        // selector words must match.
        connect(button, &QToolButton::clicked, this, [this, text] {
            logic_.selectRun(text);
            // When this changes the row, currentRowChanged also fires, and its handler selects the
            // same row through selectRunAt.
            runs_->setCurrentRow(logic_.selectedRun());
            refreshResults();
        });
        button->setObjectName(QString("select") + caption);
        selector->addWidget(button);
    }
    runsColumn->addLayout(selector);
    panel->addLayout(runsColumn, 1);
    auto* commentsColumn = new QVBoxLayout;
    commentsColumn->addWidget(new QLabel("Test Comments", summaryPanel_));
    comments_ = new QPlainTextEdit(summaryPanel_);
    comments_->setObjectName("comments");
    // Room for a line of a comment as the racer types it.
    comments_->setMinimumWidth(comments_->fontMetrics().averageCharWidth() * 24);
    // Every edit goes to the logic. refresh compares in the same \r\n form, so it only resets the
    // text, and the cursor, when the test's comments really differ.
    connect(comments_, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_) return;
        // The test keeps the line ends of its files.
        logic_.setComments(comments_->toPlainText().replace("\n", "\r\n").toStdString());
    });
    commentsColumn->addWidget(comments_, 1);
    panel->addLayout(commentsColumn, 2);
    // The selected run's points beside its small graph.
    auto* resultsRow = new QHBoxLayout;
    results_ = new QTableWidget(0, 0, summaryPanel_);
    results_->setObjectName("results");
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->verticalHeader()->hide();
    // Rows one text line plus 6 pixels high.
    results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 6);
    // A small screen still shows the headings and a row or two.
    results_->setMinimumHeight(results_->fontMetrics().height() * 4);
    resultsRow->addWidget(results_, 0);
    smallGraph_ = new SmallGraphView(summaryPanel_);
    resultsRow->addWidget(smallGraph_, 1);
    panelRows->addLayout(resultsRow, 1);
    // The summary holds what the racer came for; it gets the room.
    column->addWidget(summaryPanel_, 3);

    // The numbered tests of the run-number registry; its pop-up "Delete" removes a range.
    numberedPanel_ = new QGroupBox("Numbered Tests", central);
    numberedPanel_->setObjectName("numberedPanel");
    auto* numberedColumn = new QVBoxLayout(numberedPanel_);
    numberedCount_ = new QLabel(numberedPanel_);
    numberedCount_->setObjectName("numberedCount");
    numberedColumn->addWidget(numberedCount_);
    // Seven columns; deleteNumberedTests reads column 6 ("Test #").
    numbered_ = new QTableWidget(0, 7, numberedPanel_);
    numbered_->setObjectName("numbered");
    numbered_->setHorizontalHeaderLabels(
        {"Run #", "Test", "Time", "Date", "Track & Event", "Run # (2)", "Test #"});
    numbered_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    numbered_->setSelectionBehavior(QAbstractItemView::SelectRows);
    numbered_->verticalHeader()->hide();
    numbered_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(numbered_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* remove = menu.addAction("Delete");
        if (menu.exec(numbered_->viewport()->mapToGlobal(at)) == remove) deleteNumberedTests();
    });
    numbered_->horizontalHeader()->setStretchLastSection(true);
    numberedColumn->addWidget(numbered_, 1);
    column->addWidget(numberedPanel_, 1);

    auto* help = new QLabel(MainScreen::kHelpLine, central);
    help->setObjectName("helpLine");
    help->setMargin(6);
    column->addWidget(help);
    setCentralWidget(central);

    // What a command did (a save, or that there was nothing to save) is told here, not in a box;
    // the bar is there from the start so that the first report does not shift the window.
    statusBar()->setObjectName("statusBar");
    // Messages show for kStatusMilliseconds, then clear.
    logic_.setStatusSink([this](const std::string& text) {
        statusBar()->showMessage(q(text), kStatusMilliseconds);
    });

    // The menus must exist before refresh, which finds the entries to recaption through actions_.
    buildMenus();
    refresh();
    fitToScreen(*this, comfortableSize());
}

// Room for the summary, the runs and the comments to be read without scrolling, where the screen
// has it; fitToScreen keeps the window within a smaller one.
QSize frmMain::comfortableSize() const {
    // 150 average characters wide and 40 lines high in the window's font.
    return {fontMetrics().averageCharWidth() * 150, fontMetrics().height() * 40};
}

void frmMain::buildMenus() {
    // Rebuilt from scratch on each call, so captions and entries added by the logic since the last
    // call appear.
    menuBar()->clear();
    actions_.clear();
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QMenu*> submenus;
    for (const MenuEntry& e : logic_.menus()) {
        Command command = e.command;
        QAction* action = nullptr;
        // An entry without a caption becomes an action on the menu bar itself, titled with its
        // menu name.
        if (e.caption.empty()) {
            action = menuBar()->addAction(q(e.menu));
        } else {
            QMenu*& menu = menus[e.menu];
            if (!menu) menu = menuBar()->addMenu(q(e.menu));
            QMenu* into = menu;
            if (!e.submenu.empty()) {
                // Submenus are keyed "menu/submenu", so the same submenu name under two menus
                // gives two submenus.
                QMenu*& sub = submenus[e.menu + "/" + e.submenu];
                if (!sub) sub = menu->addMenu(q(e.submenu));
                into = sub;
            }
            action = into->addAction(q(e.caption));
        }
        if (!e.shortcut.empty()) action->setShortcut(QKeySequence(q(e.shortcut)));
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        // A command listed twice keeps its later action.
        actions_[command] = action;
    }
}

// Null for a command with no menu entry.
QAction* frmMain::action(Command command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void frmMain::start() {
    // start can change the state the menus, captions and size depend on, so all three are redone
    // after it.
    logic_.start();
    buildMenus();
    refresh();
    fitToScreen(*this, comfortableSize());
}

void frmMain::showStartScreens() {
    logic_.showStartMessages();
    if (!logic_.criticalProblem().shouldShow()) return;
    frmCriticalProblem problem(
        logic_.criticalProblem(),
        [this](QWidget& window) { printWindow(window, false, program_.dialogs); }, this);
    problem.exec();
    // Only Stop Program Now ends the program; Cancel and closing the window carry on.
    if (problem.outcome() == CriticalProblemScreen::Outcome::StopProgram) {
        // At once: nothing is saved, since the settings would be written wrongly.
        askOnClose_ = false;
        // askOnClose_ is cleared first, so a closeEvent reached after this accepts without asking
        // requestClose.
        QCoreApplication::exit(1);
    }
}

void frmMain::updateTitle() {
    setWindowTitle(q(logic_.title()));
}

void frmMain::refresh() {
    refreshing_ = true;
    updateTitle();
    for (const MainButton& b : logic_.buttons())
        if (auto* button = buttons_[b.command]) button->setText(q(b.caption));
    // Some captions follow the state (the removable drive's folder).
    for (const MenuEntry& e : logic_.menus())
        if (QAction* entry = action(e.command); entry && !e.caption.empty())
            entry->setText(q(e.caption));
    std::string lines;
    for (const auto& line : logic_.summary())
        lines += line + "\n";
    summary_->setText(q(lines));
    runs_->clear();
    int widest = 0;
    for (const auto& line : logic_.runs()) {
        runs_->addItem(q(line));
        // The widest line's pixel width sets the list's minimum width below.
        widest = std::max(widest, runs_->fontMetrics().horizontalAdvance(q(line)));
    }
    // Each line whole, with room for the scroll bar of a long list.
    runs_->setMinimumWidth(widest + 2 * runs_->frameWidth() +
                           runs_->verticalScrollBar()->sizeHint().width() + 12);
    // Made while refreshing_ is set, so the change handler does not reselect the run.
    runs_->setCurrentRow(logic_.selectedRun());
    // Converted to \r\n first, for the same comparison as the change handler.
    if (comments_->toPlainText().replace("\n", "\r\n").toStdString() != logic_.comments())
        comments_->setPlainText(q(logic_.comments()));
    summaryPanel_->setVisible(logic_.summaryShown());
    refreshNumberedTests();
    refreshing_ = false;
    // Called after refreshing_ is cleared; it draws from the logic's current results.
    refreshResults();
}

// With no results, an empty RunResults clears the grid to no columns or rows and draws an empty
// graph.
void frmMain::refreshResults() {
    const std::optional<RunResults>& results = logic_.results();
    const RunResults shown = results ? *results : RunResults{};
    results_->setColumnCount(static_cast<int>(shown.headings.size()));
    QStringList headings;
    for (const std::string& heading : shown.headings)
        headings << q(heading);
    results_->setHorizontalHeaderLabels(headings);
    results_->setRowCount(shown.rowCount());
    for (int r = 0; r < shown.rowCount(); ++r) {
        const std::vector<std::string> cells = shown.row(r);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(q(cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            results_->setItem(r, c, item);
        }
    }
    results_->resizeColumnsToContents();
    // Every column in sight, the graph taking the rest.
    int width = 2 * results_->frameWidth() + results_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < results_->columnCount(); ++c)
        width += results_->columnWidth(c);
    results_->setFixedWidth(width);
    // Lines are thick only when the main-screen lines preference is 1.
    drawSmallGraph(smallGraph_->chart(), shown,
                   program_.workspace.preferences[pref::MainScreenLines] == 1);
}

void frmMain::refreshNumberedTests() {
    numberedPanel_->setVisible(logic_.numberedTestsShown());
    RunsGrid grid = logic_.numberedTests();
    numberedCount_->setText(q(grid.label));
    // An empty list is its count alone; the summary keeps the room.
    numbered_->setVisible(!grid.rows.empty());
    if (auto* column = qobject_cast<QBoxLayout*>(centralWidget()->layout()))
        column->setStretchFactor(numberedPanel_, grid.rows.empty() ? 0 : 1);
    numbered_->setRowCount(static_cast<int>(grid.rows.size()));
    for (int r = 0; r < numbered_->rowCount(); ++r) {
        const auto& cells = grid.rows[static_cast<std::size_t>(r)];
        // Bounded by both the seven columns and the row's cells, so a short or long row cannot
        // index past either.
        for (int c = 0; c < numbered_->columnCount() && c < static_cast<int>(cells.size()); ++c)
            numbered_->setItem(r, c, new QTableWidgetItem(q(cells[static_cast<std::size_t>(c)])));
    }
    // A negative openRow leaves the selection alone.
    if (grid.openRow >= 0) numbered_->selectRow(grid.openRow);
    numbered_->resizeColumnsToContents();
}

// Proposes the selected row's test number from column 6, or 1 with no selection. toInt gives 0 for
// text that is not a number, so "12" proposes 12 and "" proposes 0.
void frmMain::deleteNumberedTests() {
    int row = numbered_->currentRow();
    int proposed = 1;
    if (row >= 0 && numbered_->item(row, 6)) proposed = numbered_->item(row, 6)->text().toInt();
    if (logic_.deleteNumberedTests(proposed)) refreshNumberedTests();
}

void frmMain::showLibrary() {
    frmOpenTest screen(program_.workspace, LibraryScreen::Mode::Open, this);
    screen.exec();
}

// Both callbacks capture this window and the history screen by reference, so they must not outlive
// the screen's exec.
void frmMain::setHistoryPrinting(frmHistory& history) {
    history.setPrinting([this](QWidget& window) { printWindow(window, false, program_.dialogs); },
                        [this, &history] { setUpPage(program_, &history); });
}

void frmMain::showHistory() {
    frmHistory screen(program_.workspace, HistoryScreen::Purpose::Graph, "Main", this);
    setHistoryPrinting(screen);
    screen.exec();
}

void frmMain::showCalcMenu(CalcMenuMode mode, bool histogram) {
    std::optional<MadeReport> report;
    // A chosen graph opens first; a report made and opened in the same menu is shown after the
    // graph window closes.
    if (const std::optional<bool> fullView = calcMenu(mode, histogram, &report))
        showGraphWindow(*fullView);
    if (report) showReport(std::move(*report));
}

std::optional<bool> frmMain::calcMenu(CalcMenuMode mode, bool histogram,
                                      std::optional<MadeReport>* report) {
    std::optional<bool> graphWanted;
    std::optional<MadeReport> made;
    bool opened = false;
    // The hooks capture locals by reference and are used only while menu.exec runs below.
    CalcMenuHooks hooks;
    hooks.openGraph = [&graphWanted](bool fullView) { graphWanted = fullView; };
    hooks.computeReport = [this, &made](const ReportRequest& request) -> std::optional<int> {
        // Cleared first, so a failed computation does not leave an earlier report behind.
        made.reset();
        std::optional<ShownReport> shown = makeSingleReport(program_.workspace, request);
        if (!shown) return std::nullopt;
        // The column count less one is returned to the menu.
        const int columns = shown->grid.columnCount() - 1;
        made = MadeReport{request, std::move(*shown)};
        return columns;
    };
    hooks.openReport = [&opened](const ReportRequest&, int) { opened = true; };
    hooks.busy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    const int topic = mode == CalcMenuMode::Graph ? help_topic::GraphMenu : help_topic::ReportMenu;
    CalcMenuWindowHooks windowHooks;
    windowHooks.help = [this, topic](QWidget* over) {
        frmHelp page(program_.workspace, topic, 0, over);
        page.exec();
    };
    windowHooks.print = [this](QWidget& window) { printWindow(window, false, program_.dialogs); };
    frmCalcMenu menu(program_.workspace, mode, program_.config.graphSettings,
                     program_.config.reportSettings, std::move(hooks), std::move(windowHooks),
                     this);
    if (histogram) {
        menu.logic().preferHistogram();
        menu.refresh();
    }
    menu.exec();
    // A report is passed out only when one was both made and opened, and the caller asked for it.
    if (report && opened && made) *report = std::move(made);
    // Empty when no graph was asked for; otherwise whether the full view is wanted.
    return graphWanted;
}

void frmMain::showReport(MadeReport report) {
    ReportScreenHooks hooks;
    hooks.reportTypes = [this]() -> std::optional<MadeReport> {
        std::optional<MadeReport> made;
        calcMenu(CalcMenuMode::Report, false, &made);
        return made;
    };
    hooks.historyLog = [this] {
        frmHistory screen(program_.workspace, HistoryScreen::Purpose::Report, "Report", this);
        setHistoryPrinting(screen);
        screen.exec();
    };
    hooks.help = [this] {
        frmHelp page(program_.workspace, help_topic::ReportScreen, 0, this);
        page.exec();
    };
    hooks.now = [this] { return program_.clock.now(); };
    hooks.setComments = [this](const std::string& text) { logic_.setComments(text); };
    // Set once the screen exists. The hooks that read it run only during exec, after window is
    // assigned.
    frmReport* window = nullptr;
    hooks.print = [this, &window](const ShownReport& shown) {
        printReportWithOptions(program_, window, shown, false);
    };
    hooks.programPrinterSetup = [this, &window] {
        // Reprints the report the window shows now, not the one it was opened with.
        printReportWithOptions(program_, window, window->logic().report(), false);
    };
    hooks.windowsPrinterSetup = [this, &window] { setUpPage(program_, window); };
    frmReport screen(program_.workspace, std::move(report), std::move(hooks), this);
    window = &screen;
    screen.exec();
    // The report screen can change the comments through setComments.
    refresh();
}

void frmMain::showGraphWindow(bool fullView, int sectionRow) {
    // A new x axis makes the last zoom meaningless.
    if (fullView) program_.config.graphView.fullView = true;
    GraphWindowHooks hooks;
    hooks.dataToGraph = [this] {
        // Tells the graph window whether a new graph was chosen.
        const std::optional<bool> fullView = calcMenu(CalcMenuMode::Graph, false);
        if (fullView && *fullView) program_.config.graphView.fullView = true;
        return fullView.has_value();
    };
    hooks.help = [this] {
        frmHelp page(program_.workspace, help_topic::GraphScreen, 0, this);
        page.exec();
    };
    hooks.print = [this](GraphScreen& screen, const PainterChart& chart, bool patterns) {
        // Printing and page setup go above whichever window is active, normally the graph window.
        printGraphWindow(program_, QApplication::activeWindow(), screen, chart, patterns);
    };
    hooks.pageSetup = [this] { setUpPage(program_, QApplication::activeWindow()); };
    hooks.printWindow = [this](QWidget& window) { printWindow(window, false, program_.dialogs); };
    kvl::showGraphWindow(this, program_.workspace, program_.config.graphSettings,
                         program_.config.graphView, std::move(hooks), sectionRow);
    // Keeping a section changed the test's data and runs.
    refresh();
}

void frmMain::run(Command command) {
    // Each case opens its window modally, so the refresh at the end sees what the window changed.
    switch (logic_.run(command)) {
    case ViewAction::ShowLibrary:
        showLibrary();
        break;
    case ViewAction::ShowHistory:
        showHistory();
        break;
    case ViewAction::ShowPreferences: {
        frmPreferences screen(program_.workspace, this);
        screen.logic().graphColours = [this, &screen] {
            frmGraphColors colours(program_.workspace, program_.config.graphView.back, &screen);
            colours.exec();
        };
        screen.exec();
        buildMenus(); // the floppy/CD captions follow the drive preference
        break;
    }
    case ViewAction::ShowEmail:
        // Nothing opens when the logic offers no launcher.
        if (logic_.launcher()) {
            frmEmail screen(program_.workspace, *logic_.launcher(), this);
            screen.exec();
        }
        break;
    case ViewAction::ShowComPortCheck: {
        frmCkCom screen(program_.workspace, program_.pump, program_.clock,
                        ComPortCheck::Mode::Ports, kFirstPortNumber, this);
        screen.exec();
        break;
    }
    case ViewAction::ShowRpmCheck: {
        frmCkCom screen(program_.workspace, program_.pump, program_.clock, ComPortCheck::Mode::Rpm,
                        logic_.loggerPort(), this);
        screen.exec();
        break;
    }
    case ViewAction::ShowHelp: {
        frmHelp screen(program_.workspace, logic_.helpTopic(), 0, this);
        screen.exec();
        break;
    }
    case ViewAction::ShowDynoSpecs: {
        frmDynoSpecs screen(
            program_.workspace, [](Workspace& ws) { redetermineRuns(ws); }, this);
        screen.exec();
        break;
    }
    case ViewAction::ShowCalcMenuGraph:
        showCalcMenu(CalcMenuMode::Graph);
        break;
    case ViewAction::ShowCalcMenuReport:
        showCalcMenu(CalcMenuMode::Report);
        break;
    case ViewAction::ShowSectionKeeping:
        showGraphWindow(false, logic_.sectionRow());
        break;
    case ViewAction::ShowCalcMenuHistogram:
        showCalcMenu(CalcMenuMode::Graph, true);
        break;
    case ViewAction::PrintMain:
        printMainScreen(program_, *smallGraph_, logic_.printedResultTitles(),
                        logic_.printedResultRows());
        break;
    case ViewAction::PrintOther:
        printScreen(program_, this);
        break;
    case ViewAction::PrinterSetup:
        setUpPage(program_, this);
        break;
    case ViewAction::ShowTrackConds: {
        TrackConditions screen(program_.workspace, {false, program_.config.beginnerLevel == 1},
                               [](Workspace& ws) { redetermineRuns(ws); });
        frmSpecs view(screen.screen(), this);
        view.exec();
        break;
    }
    case ViewAction::ShowVehicleSpecs:
        showVehicleSpecs(program_.workspace, {false, program_.config.beginnerLevel == 1}, this);
        break;
    case ViewAction::ShowLogBook: {
        const SpecScreenOptions options{false, program_.config.beginnerLevel == 1};
        if (program_.workspace.appType == ApplicationType::DragRacing)
            showLogBook(program_.workspace, options, this);
        else
            showEngineSpecs(program_.workspace, options, this);
        break;
    }
    case ViewAction::Close:
        // Returns without the refresh: the window may be closing.
        close();
        return;
    default:
        break;
    }
    refresh();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // requestClose may refuse, for example to keep unsaved work; the event is then ignored and the
    // window stays open.
    if (askOnClose_ && !logic_.requestClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kvl
