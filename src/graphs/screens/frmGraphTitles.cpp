/*
 * Shows a GraphTitlesScreen as a dialog: a list of lines, the chosen line's standard text, an edit
 * for its new text, and eight buttons in a grid of four columns. Choosing a row, typing and the
 * copy or blank buttons change the logic and then call refresh. Refresh rewrites the list texts,
 * the standard label, the edit's length limit and its text. The two Use buttons call the logic and
 * accept; Cancel and Esc call the logic's cancel() and reject. An event filter on the edit turns
 * Enter, Down and Up into moves along the list.
 */
#include "graphs/screens/frmGraphTitles.hpp"

#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvl {

frmGraphTitles::frmGraphTitles(GraphTitlesScreen& logic, std::function<void()> help,
                               QWidget* parent)
    : QDialog(parent), logic_(logic), help_(std::move(help)) {
    setObjectName("frmGraphTitles");
    setWindowTitle(GraphTitlesScreen::kTitle);

    list_ = new QListWidget(this);
    list_->setObjectName("titles");
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Nothing is done for -1 or for the row the logic already holds. After a choice, focus
        // returns to the edit so typing goes to the new line.
        if (row < 0 || row == logic_.current()) return;
        logic_.choose(row);
        refresh();
        edit_->setFocus();
    });

    standard_ = new QLabel(this);
    standard_->setObjectName("standard");
    standard_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("newText");
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic_.setNewText(text.toStdString());
        // Refreshes after every keystroke, so the list line shows the new text as it is typed.
        refresh();
    });
    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(GraphTitlesScreen::kStandardCaption, this), 0, 0);
    texts->addWidget(standard_, 0, 1);
    texts->addWidget(new QLabel(GraphTitlesScreen::kNewCaption, this), 1, 0);
    texts->addWidget(edit_, 1, 1);
    texts->setColumnStretch(1, 1);

    auto* buttons = new QGridLayout;
    // Places a button at index at in four columns: row at/4, column at%4, so index 6 goes to row
    // 1, column 2. Each button gets its own row layout because addButton adds to a layout.
    auto add = [this, buttons](int at, const char* name, const char* caption, auto action) {
        auto* row = new QHBoxLayout;
        addButton(row, this, name, caption, action);
        buttons->addLayout(row, at / 4, at % 4);
    };
    // Turns a no-argument logic member into a click handler that runs it and then refreshes.
    auto thenRefresh = [this](void (GraphTitlesScreen::*change)()) {
        return [this, change] {
            (logic_.*change)();
            refresh();
        };
    };
    add(0, "copyAll", "Copy All Std to New Names",
        thenRefresh(&GraphTitlesScreen::copyAllStandard));
    add(1, "blankAll", "Blank Out All New Names", thenRefresh(&GraphTitlesScreen::blankAll));
    add(2, "copyOne", "Copy Std Name to New", thenRefresh(&GraphTitlesScreen::copyStandard));
    add(3, "blankOne", "Blank Out New Name", thenRefresh(&GraphTitlesScreen::blankNew));
    add(4, "useStd", "Use Std Titles", [this] {
        logic_.useStandard();
        accept();
    });
    add(5, "useNew", "Use New Titles", [this] {
        logic_.useNew();
        accept();
    });
    add(6, "cancel", "Cancel", [this] { reject(); });
    add(7, "help", "Help", [this] {
        if (help_) help_();
    });

    auto* column = new QVBoxLayout(this);
    column->addWidget(list_, 1);
    column->addLayout(texts);
    column->addLayout(buttons);
    refresh();
    // The window is made wide enough for 53 'M' widths in the list's fixed font plus 40, and never
    // narrower than 700.
    const int listWidth = list_->fontMetrics().horizontalAdvance(QString(53, 'M'));
    fitToScreen(*this, {std::max(listWidth + 40, 700), 460});
    edit_->setFocus();
}

void frmGraphTitles::refresh() {
    const std::vector<std::string> lines = logic_.lines();
    {
        const QSignalBlocker quiet(list_);
        // The list is rebuilt only when its length changes. Otherwise its texts are updated in
        // place, so the selection and scroll position stay.
        if (list_->count() != static_cast<int>(lines.size())) {
            list_->clear();
            for (const std::string& line : lines)
                list_->addItem(q(line));
        }
        for (int k = 0; k < list_->count(); ++k)
            list_->item(k)->setText(q(lines[static_cast<std::size_t>(k)]));
        list_->setCurrentRow(logic_.current());
    }
    standard_->setText(q(logic_.standardText()));
    // The limit is reapplied on every refresh, since the chosen line may have changed.
    edit_->setMaxLength(static_cast<int>(logic_.limit()));
    if (edit_->text() != q(logic_.newText())) edit_->setText(q(logic_.newText()));
}

void frmGraphTitles::reject() {
    logic_.cancel();
    QDialog::reject();
}

bool frmGraphTitles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            logic_.next();
            refresh();
            // Returning true consumes the key, so neither the edit nor the dialog handles it as
            // well.
            return true;
        case Qt::Key_Up:
            logic_.previous();
            refresh();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvl
