/*
 * Qt view of ReportScreen: a table model over the report grid, plus the report window. The window
 * holds menus built from ReportScreen::menus(), four header labels, the grid or a text pane, and
 * Print and Comments buttons. Each menu action and the Print button go through runCommand. The
 * logic there either closes the window or leads to refresh, which rereads the shown report,
 * enables each action and sets the column widths. menuActions_ holds one action per menu entry in
 * the same order, which menuAction and refresh rely on.
 */
#include "reports/screens/frmReport.hpp"

#include "library/workspace.hpp"
#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"
#include "reports/screens/frmReportCorrelation.hpp"
#include "reports/screens/qt_print_jobs.hpp"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

namespace kvl {

void ReportGridModel::setGrid(const ReportGrid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

int ReportGridModel::rowCount(const QModelIndex& parent) const {
    // Grid row 0 holds the headings, which go to the horizontal header, so the model has one row
    // fewer and data shifts rows down by one.
    return grid_ && !parent.isValid() ? std::max(0, grid_->rowCount() - 1) : 0;
}

int ReportGridModel::columnCount(const QModelIndex& parent) const {
    return grid_ && !parent.isValid() ? grid_->columnCount() : 0;
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    return q(grid_->cell(index.row() + 1, index.column()));
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grid_ || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return q(grid_->cell(0, section));
}

namespace {

ReportScreenHooks withCorrelationWindow(ReportScreenHooks hooks, QWidget* parent,
                                        UserDialogs& dialogs) {
    // A caller's own correlation hook is kept; only an empty one gets the dialog. That dialog
    // holds `dialogs` by reference, so the workspace must outlive the screen.
    if (!hooks.showCorrelation)
        hooks.showCorrelation = [parent, &dialogs](const CorrelationGraph& graph) {
            frmReportCorrelation window(
                graph, [&dialogs](QWidget& w) { printWindow(w, false, dialogs); }, parent);
            window.exec();
        };
    return hooks;
}

} // namespace

frmReport::frmReport(Workspace& ws, MadeReport report, ReportScreenHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      logic_(ws, std::move(report), withCorrelationWindow(std::move(hooks), this, ws.dialogs)) {
    setObjectName("frmReport");
    auto* bar = new QMenuBar(this);
    std::map<std::string, QMenu*> menus;
    for (const ReportMenuEntry& entry : ReportScreen::menus()) {
        QAction* action = nullptr;
        // An entry with no caption is a command on the bar itself. The others share one menu per
        // name, created on first use.
        if (entry.caption.empty()) {
            action = bar->addAction(q(entry.menu));
        } else {
            QMenu*& menu = menus[entry.menu];
            if (menu == nullptr) menu = bar->addMenu(q(entry.menu));
            action = menu->addAction(q(entry.caption));
        }
        if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(q(entry.shortcut)));
        connect(action, &QAction::triggered, this,
                [this, command = entry.command] { runCommand(command); });
        // Actions are pushed in entry order, so index i matches menus()[i].
        menuActions_.push_back(action);
    }

    auto* headerRow = new QHBoxLayout;
    // There is one label per header block of the shown report, and refresh fills them from
    // shown.header.
    for (int k = 0; k < 4; ++k) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("header%1").arg(k));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        headerRow->addWidget(label, 1);
        headers_.push_back(label);
    }

    table_ = new QTableView(this);
    table_->setObjectName("grid");
    table_->setModel(&model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    // Fixed row heights let the view find the visible rows without measuring any.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont bold = table_->horizontalHeader()->font();
    bold.setBold(true);
    table_->horizontalHeader()->setFont(bold);
    // Clicking a cell or a column heading selects that column for the correlation commands.
    connect(table_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { logic_.selectColumn(index.column()); });
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { logic_.selectColumn(column); });

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("text");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Its columns line up only in a fixed-pitch font.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* buttons = new QHBoxLayout;
    // The button runs the same command as the print menu entry, and refresh enables it by the same
    // rule.
    print_ = addButton(buttons, this, "print", "Print",
                       [this] { runCommand(ReportCommand::PrintResults); });
    addButton(buttons, this, "comments", "Comments", [this] { showComments(); });
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setMenuBar(bar);
    column->addLayout(headerRow);
    column->addWidget(table_, 1);
    column->addWidget(text_, 1);
    column->addLayout(buttons);
    refresh();
    fitToScreen(*this, {1120, 780});
}

QAction* frmReport::menuAction(ReportCommand command) const {
    const auto& entries = ReportScreen::menus();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].command == command) return menuActions_[i];
    return nullptr;
}

void frmReport::runCommand(ReportCommand command) {
    // false means Back: the dialog closes with accept and is not refreshed.
    if (!logic_.run(command)) {
        accept();
        return;
    }
    refresh();
}

void frmReport::refresh() {
    // The caption is left empty: the header blocks say what the report is of.
    setWindowTitle(QString());
    const ShownReport& shown = logic_.report();
    for (std::size_t k = 0; k < headers_.size(); ++k)
        headers_[k]->setText(q(shown.header[k]));
    // The model points into the logic's current report, so it is reset after every command that
    // may remake that report.
    model_.setGrid(&shown.grid);
    // A report with text is shown in the fixed-pitch pane in place of the grid.
    const bool asText = !shown.text.empty();
    text_->setPlainText(q(shown.text));
    text_->setVisible(asText);
    table_->setVisible(!asText);
    fitColumns();
    const auto& entries = ReportScreen::menus();
    for (std::size_t i = 0; i < entries.size(); ++i)
        menuActions_[i]->setEnabled(logic_.enabled(entries[i].command));
    print_->setEnabled(logic_.enabled(ReportCommand::PrintResults));
}

void frmReport::fitColumns() {
    // The layout has not yet resized the grid when the window's resize arrives.
    const std::vector<int> widths = logic_.columnWidths(width());
    for (std::size_t c = 0; c < widths.size(); ++c)
        table_->setColumnWidth(static_cast<int>(c), widths[c]);
}

void frmReport::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

void frmReport::showComments() {
    QDialog window(this);
    window.setObjectName("comments");
    window.setWindowTitle(q(ReportScreen::kCommentsTitle));
    auto* text = new QPlainTextEdit(q(logic_.commentsText()), &window);
    text->setObjectName("text");
    auto* column = new QVBoxLayout(&window);
    column->addWidget(text, 1);
    if (const std::string note = logic_.commentsNote(); !note.empty()) {
        auto* label = new QLabel(q(note), &window);
        label->setObjectName("note");
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    connect(box, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    column->addWidget(box);
    fitToScreen(window, {520, 420});
    // Only OK passes the text on, with each line break turned into CRLF, so "a\nb" becomes
    // "a\r\nb".
    if (window.exec() == QDialog::Accepted)
        logic_.setComments(text->toPlainText().replace("\n", "\r\n").toStdString());
}

} // namespace kvl
