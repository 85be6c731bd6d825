/*
 * Builds and drives the Qt dialog that shows any SpecScreen. The constructor opens the screen,
 * builds one widget row per screen row inside frame group boxes, and adds the help panel and
 * menus. Each user action goes to the SpecScreen first. refresh() then copies the rows' captions,
 * texts, lists, visibility and help back into the widgets, so changes that hooks make to other
 * rows show too. An event filter on every caption and input turns clicks, focus changes and Enter
 * or arrow keys into clickCaption, focus, leave and move calls. finish() closes the screen once,
 * whichever of Back, Escape or the close box comes first.
 */
#include "specs/screens/frmSpecs.hpp"

#include "base/palette.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace kvl {
namespace {

// Widget names joined from a kind and a spec number, e.g. "caption7" for spec 7.
QString specName(const char* kind, int spec) {
    return QString("%1%2").arg(kind).arg(spec);
}

} // namespace

frmSpecs::frmSpecs(SpecScreen& screen, QWidget* parent) : QDialog(parent), screen_(screen) {
    // open() must come first: it builds the rows the loop below reads, and rowCount() is 0 before
    // it.
    screen_.open();
    setObjectName("frmSpecs");
    setWindowTitle(q(screen_.title()));

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    // Rows without a frame stand above the frames, which follow in the order of their first row.
    auto* loose = new QGridLayout;
    bodyLayout->addLayout(loose);
    // One group box per distinct frame name, made at the first row that names it; later rows with
    // that name join its grid even when other frames came in between.
    std::map<std::string, QGridLayout*> frames;
    for (int r = 0; r < screen_.rowCount(); ++r) {
        const std::string& frame = screen_.row(r).layout.frame;
        QGridLayout* grid = loose;
        if (!frame.empty()) {
            auto found = frames.find(frame);
            if (found == frames.end()) {
                auto* box = new QGroupBox(q(frame), body);
                grid = new QGridLayout(box);
                bodyLayout->addWidget(box);
                found = frames.emplace(frame, grid).first;
            }
            grid = found->second;
        }
        // rows_ grows in screen-row order, so rows_[r] matches screen row r, which refresh(),
        // rowOfWidget and focusRow rely on.
        rows_.push_back(makeRow(r));
        const RowWidgets& w = rows_.back();
        // Each row takes the next free line of its grid: caption in column 0, input in column 1,
        // button in column 2.
        const int line = grid->rowCount();
        grid->addWidget(w.caption, line, 0);
        grid->addWidget(w.input, line, 1);
        if (w.button) grid->addWidget(w.button, line, 2);
        grid->setColumnStretch(1, 1);
    }
    bodyLayout->addStretch();
    // Made before refresh(), which writes the help text into it; it is moved into the help box
    // below.
    help_ = new QLabel;
    // The lists are filled before the rows are measured.
    refresh();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    // Only a screen too short for the rows scrolls them; they are never cut at the side.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body's preferred width plus a vertical scroll bar's width, so a bar that appears does
    // not squeeze the rows.
    scroll->setMinimumWidth(body->sizeHint().width() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    auto* helpBox = new QGroupBox("Help", this);
    auto* helpLayout = new QVBoxLayout(helpBox);
    help_->setParent(helpBox);
    help_->setObjectName("help");
    help_->setWordWrap(true);
    help_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Room for three lines of help even while the text is empty.
    help_->setMinimumHeight(3 * help_->fontMetrics().lineSpacing());
    helpLayout->addWidget(help_);

    auto* menus = new QMenuBar(this);
    QAction* back = menus->addAction("&Back");
    back->setObjectName("back");
    connect(back, &QAction::triggered, this, &frmSpecs::pressBack);
    std::map<std::string, QMenu*> menuOf;
    // Commands that share a menu name go into one QMenu, created at its first command; actions are
    // named "menu<id>" so other windows can find them.
    for (const SpecMenuCommand& command : screen_.menus()) {
        QMenu*& menu = menuOf[command.menu];
        if (!menu) menu = menus->addMenu(q(command.menu));
        QAction* action = menu->addAction(q(command.caption));
        action->setObjectName(QString("menu%1").arg(command.id));
        // Each command goes to the screen's hooks, then every row is redrawn, since a command may
        // change any of them.
        connect(action, &QAction::triggered, this, [this, id = command.id] {
            screen_.chooseMenu(id);
            refresh();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(scroll, 1);
    layout->addWidget(helpBox);

    // The wanted size stacks the body, help box and menu bar, plus a 40-pixel margin each way.
    fitToScreen(*this, {body->sizeHint().width() + 40, body->sizeHint().height() +
                                                           helpBox->sizeHint().height() +
                                                           menus->sizeHint().height() + 40});
    // open() focused row 0 when there are rows, so this gives that row's input the keyboard focus;
    // -1 does nothing.
    if (screen_.focused() >= 0) focusRow(screen_.focused());
}

// Builds row r's widgets by input kind and wires each one to the screen; they get a parent only
// when the constructor puts them in a grid.
frmSpecs::RowWidgets frmSpecs::makeRow(int r) {
    const SpecRow& row = screen_.row(r);
    const int spec = row.layout.spec;
    RowWidgets w;
    w.caption = new QLabel;
    w.caption->setObjectName(specName("caption", spec));
    // The dialog watches the caption so that a click on it shows the row's help.
    w.caption->installEventFilter(this);
    switch (row.layout.input) {
    case RowInput::List:
        w.list = new QComboBox;
        w.list->setEditable(row.layout.editable);
        w.list->setFocusPolicy(Qt::StrongFocus);
        // Only an editable list sends typed text to the screen; picks from the drop-down come
        // through activated.
        if (row.layout.editable) {
            w.list->setInsertPolicy(QComboBox::NoInsert);
            connect(w.list->lineEdit(), &QLineEdit::textEdited, this,
                    [this, r](const QString& text) { screen_.type(r, text.toStdString()); });
        }
        // activated fires only for a user's pick, not for the setCurrentIndex in refresh(), so
        // redrawing never calls choose().
        connect(w.list, &QComboBox::activated, this, [this, r](int index) {
            screen_.choose(r, index);
            refresh();
        });
        w.input = w.list;
        break;
    case RowInput::Block:
        w.block = new QPlainTextEdit;
        w.block->setTabChangesFocus(true);
        w.block->setMinimumHeight(4 * w.block->fontMetrics().lineSpacing());
        // Kept with the line ends the files use.
        connect(w.block, &QPlainTextEdit::textChanged, this, [this, r] {
            // refresh() turns "\r\n" back into "\n" before comparing, so an unchanged block is not
            // rewritten.
            screen_.type(r, rows_[static_cast<std::size_t>(r)]
                                .block->toPlainText()
                                .replace("\n", "\r\n")
                                .toStdString());
        });
        w.input = w.block;
        break;
    case RowInput::Computed:
        // A framed label: it shows a value the hooks set and sends no change signal.
        w.value = new QLabel;
        w.value->setFrameShape(QFrame::StyledPanel);
        w.input = w.value;
        break;
    default:
        w.edit = new QLineEdit;
        // 0 leaves Qt's own limit; screen_.type() clips to the same length again.
        if (row.layout.maxLength) w.edit->setMaxLength(static_cast<int>(row.layout.maxLength));
        // Wide enough for fourteen digits in the edit's font.
        w.edit->setMinimumWidth(w.edit->fontMetrics().horizontalAdvance("00000000000000"));
        connect(w.edit, &QLineEdit::textEdited, this,
                [this, r](const QString& text) { screen_.type(r, text.toStdString()); });
        w.input = w.edit;
        break;
    }
    w.input->setObjectName(specName("entry", spec));
    w.input->installEventFilter(this);
    // An & in the caption then moves the focus to the input.
    w.caption->setBuddy(w.input);
    if (!row.layout.button.empty()) {
        w.button = new QPushButton(q(row.layout.button));
        w.button->setObjectName(specName("button", spec));
        // Not auto-default, so Enter in an entry does not press it as the dialog's default button.
        w.button->setAutoDefault(false);
        connect(w.button, &QPushButton::clicked, this, [this, r] {
            screen_.clickButton(r);
            refresh();
        });
    }
    return w;
}

// Linear search over the caption and input of each row; -1 for any other object.
int frmSpecs::rowOfWidget(QObject* widget) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].caption == widget || rows_[r].input == widget) return static_cast<int>(r);
    return -1;
}

// Walks every row, not only the one acted on, because hooks may have changed captions, texts,
// enabling or items anywhere.
void frmSpecs::refresh() {
    setWindowTitle(q(screen_.title()));
    for (int r = 0; r < screen_.rowCount(); ++r) {
        const SpecRow& row = screen_.row(r);
        RowWidgets& w = rows_[static_cast<std::size_t>(r)];
        w.caption->setText(q(row.caption));
        for (QWidget* widget :
             {static_cast<QWidget*>(w.caption), w.input, static_cast<QWidget*>(w.button)}) {
            if (!widget) continue;
            widget->setVisible(row.visible);
            // Captions stay enabled, so clicking a disabled row's caption still shows its help.
            if (widget != w.caption) widget->setEnabled(row.enabled);
        }
        // Writes only a differing text, so the edit being typed in keeps its cursor.
        if (w.edit && w.edit->text() != q(row.text)) {
            const QSignalBlocker quiet(w.edit);
            w.edit->setText(q(row.text));
        }
        if (w.block) {
            // The stored text has "\r\n" line ends and is compared in the widget's "\n" form;
            // rewriting an unchanged block would move its cursor.
            const QString shown = q(row.text).replace("\r\n", "\n");
            if (w.block->toPlainText() != shown) {
                const QSignalBlocker quiet(w.block);
                w.block->setPlainText(shown);
            }
        }
        if (w.value) {
            w.value->setText(q(row.text));
            // Colour 0 clears the style sheet; any other palette index sets the label's text
            // colour.
            const Rgb c = paletteRgb(row.colour);
            w.value->setStyleSheet(
                row.colour ? QString("color: rgb(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue)
                           : QString());
        }
        if (w.list) {
            // Blocked so that clearing, refilling and setting the index below send nothing to the
            // screen.
            const QSignalBlocker quiet(w.list);
            QStringList items;
            for (const std::string& item : row.items)
                items << q(item);
            QStringList shown;
            for (int i = 0; i < w.list->count(); ++i)
                shown << w.list->itemText(i);
            // Unchanged lists are not cleared and refilled on every action.
            if (items != shown) {
                w.list->clear();
                w.list->addItems(items);
            }
            // position() is -1 for a text the items do not hold, and index -1 shows no pick; in an
            // editable list that also blanks the edit line, which the next lines restore.
            w.list->setCurrentIndex(screen_.position(r));
            // A typed name the list does not hold yet.
            if (w.list->isEditable() && w.list->currentText() != q(row.text))
                w.list->setEditText(q(row.text));
        }
    }
    help_->setText(q(screen_.helpText()));
}

void frmSpecs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The screen's focused row gets the keyboard focus every time the dialog shows.
    focusRow(screen_.focused());
    // The introduction points at the rows, so they show first.
    if (!introduced_) {
        introduced_ = true;
        // introduced_ limits the introduction to one per dialog; singleShot(0) runs it from the
        // event loop once the show has been handled.
        QTimer::singleShot(0, this, [this] { screen_.introduce(); });
    }
}

void frmSpecs::focusRow(int r) {
    // Rows out of range, including -1 for no focus, are ignored.
    if (r < 0 || r >= static_cast<int>(rows_.size())) return;
    rows_[static_cast<std::size_t>(r)].input->setFocus(Qt::OtherFocusReason);
}

bool frmSpecs::eventFilter(QObject* watched, QEvent* event) {
    const int r = rowOfWidget(watched);
    // After finish() every event passes through untouched, so focus lost while the dialog closes
    // does not run the number check again.
    if (r < 0 || finished_) return QDialog::eventFilter(watched, event);
    RowWidgets& w = rows_[static_cast<std::size_t>(r)];
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A computed value's label is also its input, so clicking it shows the help just as a
        // caption click does.
        if (watched == w.caption || watched == w.value) {
            screen_.clickCaption(r);
            refresh();
        }
        break;
    case QEvent::FocusIn: {
        if (watched != w.input) break;
        // focus() remembers the value that a refused check restores, and returns how many leading
        // characters to select, at most 30.
        const int selected = screen_.focus(r);
        refresh();
        // The edit selects on its own focus handling, which runs after this filter.
        if (w.edit)
            QTimer::singleShot(0, w.edit, [edit = w.edit, selected] {
                // Skipped when the focus has already left the edit before the queued call runs.
                if (edit->hasFocus()) edit->setSelection(0, selected);
            });
        break;
    }
    case QEvent::FocusOut:
        // moving_ is set while move() has already run leave() for this row, so the FocusOut caused
        // by focusRow does not check it twice.
        if (watched != w.input || moving_) break;
        // A refused number already has its remembered value back; the focus is returned on a later
        // turn of the event loop, after the focus change now being delivered is done.
        if (!screen_.leave(r)) {
            refresh();
            QTimer::singleShot(0, this, [this, r] { focusRow(r); });
        } else {
            refresh();
        }
        break;
    case QEvent::KeyPress: {
        // Enter and the arrows work inside lines of text.
        if (watched != w.input || w.block) break;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Down, Up, Return and keypad Enter move; any other key reaches the widget.
        MoveKey move = MoveKey::Enter;
        if (key == Qt::Key_Down)
            move = MoveKey::Down;
        else if (key == Qt::Key_Up)
            move = MoveKey::Up;
        else if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        // move() leaves the row, which runs the number check, and returns the next row that can be
        // typed into; it returns r when the value is refused or when no such row exists that way,
        // e.g. Up on the first row.
        const int to = screen_.move(r, move);
        // A refused value returns the focus to its entry, which checks it anew when left.
        if (to == r) screen_.focus(r);
        refresh();
        moving_ = true;
        focusRow(to);
        moving_ = false;
        // Consuming the key keeps Enter from also reaching the edit or a default button.
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// False on any call after the first, so the screen is stored, its hooks run and the test is saved
// only once.
bool frmSpecs::finish() {
    if (finished_) return false;
    finished_ = true;
    screen_.close();
    return true;
}

// accept() ends exec() after finish() has stored the entries and saved.
void frmSpecs::pressBack() {
    finish();
    accept();
}

// Escape takes the Back path, so the entries are stored rather than dropped.
void frmSpecs::reject() {
    pressBack();
}

// The close box also stores and saves; after Back has run, finish() does nothing here.
void frmSpecs::closeEvent(QCloseEvent* event) {
    finish();
    event->accept();
    QDialog::closeEvent(event);
}

} // namespace kvl
