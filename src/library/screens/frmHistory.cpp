/*
 * Runs the history dialog over a HistoryScreen in logic_: a menu bar, a read-only single-selection
 * table and a note underneath. refresh() rebuilds every cell from logic_. Clicks and double-clicks
 * go to logic_, which reports whether to redraw or to close. The path column is sized by
 * fitPathColumn after each refresh and on each viewport resize, which reaches it through the event
 * filter. The print commands use callbacks given to setPrinting and fall back to notYetAvailable.
 */
#include "library/screens/frmHistory.hpp"

#include "library/library.hpp"
#include "library/workspace.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {

frmHistory::frmHistory(Workspace& ws, HistoryScreen::Purpose purpose, const std::string& screenName,
                       QWidget* parent)
    : QDialog(parent), ws_(ws), logic_(ws, purpose, screenName) {
    setWindowTitle(HistoryScreen::kTitle);
    setObjectName("frmHistory");

    auto* menus = new QMenuBar(this);
    auto notYet = [this] { logic_.notYetAvailable(); };
    connect(menus->addAction("Close History Log"), &QAction::triggered, this, [this] { reject(); });
    // Makes one slot per Choice. The dialog is accepted only when logic_.choose returns true and
    // otherwise stays open.
    auto choose = [this](HistoryScreen::Choice choice) {
        return [this, choice] {
            if (logic_.choose(choice)) accept();
        };
    };
    // Captions are read from logic_ once, while the menu is built.
    connect(menus->addAction(q(logic_.markedCaption())), &QAction::triggered, this,
            choose(HistoryScreen::Choice::Marked));
    connect(menus->addAction(q(logic_.currentOnlyCaption())), &QAction::triggered, this,
            choose(HistoryScreen::Choice::CurrentOnly));
    QAction* clear = menus->addAction("Clear (erase) History");
    clear->setObjectName("clear");
    connect(clear, &QAction::triggered, this, [this] {
        logic_.clear();
        // The grid is redrawn so the erased rows disappear.
        refresh();
    });
    QMenu* print = menus->addMenu("Print");
    QAction* printHistory = print->addAction("Print History");
    printHistory->setObjectName("printHistory");
    connect(printHistory, &QAction::triggered, this, [this, notYet] {
        // print_ is checked when the command runs, so setPrinting may be called after
        // construction.
        if (print_)
            print_(*this);
        else
            notYet();
    });
    connect(print->addAction("Windows Printer Setup"), &QAction::triggered, this, [this, notYet] {
        if (pageSetup_)
            pageSetup_();
        else
            notYet();
    });
    connect(menus->addAction("Help"), &QAction::triggered, this, [this] { logic_.help(); });

    grid_ = new QTableWidget(this);
    grid_->setObjectName("grid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    // Paths lose their folders first: the test's name is what tells the rows apart.
    grid_->setTextElideMode(Qt::ElideLeft);
    grid_->verticalHeader()->hide();
    // The viewport is watched instead of the table, because the viewport's width is the room the
    // columns share.
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { clickCell(row, column); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });

    auto* note = new QLabel(HistoryScreen::kNote, this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(grid_, 1);
    layout->addWidget(note);
    refresh();
    // Wide enough for every column and whole paths, where the screen has room.
    grid_->resizeColumnToContents(HistoryScreen::Path);
    int gridWidth = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < grid_->columnCount(); ++column)
        gridWidth += grid_->horizontalHeader()->sectionSize(column);
    const QMargins margins = layout->contentsMargins();
    fitToScreen(*this, {gridWidth + margins.left() + margins.right(), 500});
}

bool frmHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) fitPathColumn();
    // The event is still passed to the base class, so the viewport handles its resize as usual.
    return QDialog::eventFilter(watched, event);
}

// The path column takes the room the others leave, but never less than its heading.
void frmHistory::fitPathColumn() {
    // For example, a 600-pixel viewport with 200 taken by the other columns leaves room = 400 for
    // the path column. A 240-pixel viewport leaves 40, so the path column takes its header hint
    // instead and the table scrolls sideways.
    QHeaderView* header = grid_->horizontalHeader();
    int others = 0;
    for (int column = 0; column < grid_->columnCount(); ++column)
        if (column != HistoryScreen::Path) others += header->sectionSize(column);
    const int room = grid_->viewport()->width() - others;
    header->resizeSection(HistoryScreen::Path,
                          std::max(header->sectionSizeHint(HistoryScreen::Path), room));
}

void frmHistory::setPrinting(std::function<void(QWidget&)> print, std::function<void()> pageSetup) {
    print_ = std::move(print);
    pageSetup_ = std::move(pageSetup);
}

// Headings and every item are rebuilt on each call, replacing the old items. Path cells carry the
// full text as a tooltip, because the grid elides it on the left.
void frmHistory::refresh() {
    auto headings = HistoryScreen::headings();
    grid_->setColumnCount(static_cast<int>(headings.size()));
    QStringList labels;
    for (const auto& h : headings)
        labels << q(h);
    grid_->setHorizontalHeaderLabels(labels);
    grid_->setRowCount(logic_.rowCount());
    for (int row = 0; row < logic_.rowCount(); ++row) {
        auto cells = logic_.row(row);
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            auto* item = new QTableWidgetItem(q(cells[static_cast<std::size_t>(column)]));
            if (column == HistoryScreen::Path) item->setToolTip(item->text());
            grid_->setItem(row, column, item);
        }
    }
    for (int column = 0; column < grid_->columnCount(); ++column)
        if (column != HistoryScreen::Path) grid_->resizeColumnToContents(column);
    grid_->resizeRowsToContents();
    fitPathColumn();
}

void frmHistory::clickCell(int row, int column) {
    // The grid is redrawn only when logic_ reports that the click changed something.
    if (logic_.click(row, column)) refresh();
}

void frmHistory::openRow(int row) {
    bool saveFirst = false;
    // When openRow succeeds the dialog closes. Otherwise saveFirst, set by logic_, may ask for the
    // test to be saved first, and the grid is redrawn in either case.
    if (logic_.openRow(row, saveFirst)) {
        accept();
        return;
    }
    if (saveFirst) saveTestAs(ws_);
    refresh();
}

} // namespace kvl
