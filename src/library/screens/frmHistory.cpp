#include "library/screens/frmHistory.hpp"

#include "library/library.hpp"
#include "library/workspace.hpp"
#include "platform/qt/qt_text.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvl {

frmHistory::frmHistory(Workspace& ws, HistoryScreen::Purpose purpose, const std::string& screenName,
                       QWidget* parent)
    : QDialog(parent), ws_(ws), logic_(ws, purpose, screenName) {
    setWindowTitle(HistoryScreen::kTitle);
    setObjectName("frmHistory");

    auto* menus = new QMenuBar(this);
    auto notYet = [this] { logic_.notYetAvailable(); };
    connect(menus->addAction("Close History Log"), &QAction::triggered, this, [this] { reject(); });
    connect(menus->addAction(q(logic_.markedCaption())), &QAction::triggered, this, notYet);
    connect(menus->addAction(q(logic_.currentOnlyCaption())), &QAction::triggered, this, notYet);
    QAction* clear = menus->addAction("Clear (erase) History");
    clear->setObjectName("clear");
    connect(clear, &QAction::triggered, this, [this] {
        logic_.clear();
        refresh();
    });
    QMenu* print = menus->addMenu("Print");
    connect(print->addAction("Print History"), &QAction::triggered, this, notYet);
    connect(print->addAction("Printer Setup"), &QAction::triggered, this, notYet);
    connect(menus->addAction("Help"), &QAction::triggered, this, notYet);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("grid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { clickCell(row, column); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });

    auto* note = new QLabel(HistoryScreen::kNote, this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(grid_, 1);
    layout->addWidget(note);
    resize(1000, 500);
    refresh();
}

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
        for (int column = 0; column < static_cast<int>(cells.size()); ++column)
            grid_->setItem(row, column,
                           new QTableWidgetItem(q(cells[static_cast<std::size_t>(column)])));
    }
}

void frmHistory::clickCell(int row, int column) {
    if (logic_.click(row, column)) refresh();
}

void frmHistory::openRow(int row) {
    bool saveFirst = false;
    if (logic_.openRow(row, saveFirst)) {
        accept();
        return;
    }
    if (saveFirst) saveTestAs(ws_);
    refresh();
}

} // namespace kvl
