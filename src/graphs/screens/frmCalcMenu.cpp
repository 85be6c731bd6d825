/*
 * A Qt dialog over the calculation menu's logic object, holding the inputs, the list of data
 * types, a summary, the saved-settings panel and a row of buttons. Each user action is passed to
 * logic_, and refresh() then rereads the whole state from logic_ into the widgets. While it does
 * so, refreshing_ is set so that the signals those updates raise are ignored. Make Graph or Make
 * Report accepts the dialog when logic_ reports success, and Cancel tells logic_ before the dialog
 * closes.
 */
#include "graphs/screens/frmCalcMenu.hpp"

#include "library/workspace.hpp"
#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"
#include "platform/user_dialogs.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

QStringList qList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << q(text);
    return list;
}

// Gives the box's current items, so that refreshInput refills the box only when they differ from
// the wanted ones.
QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

frmCalcMenu::frmCalcMenu(Workspace& ws, CalcMenuMode mode, GraphSettings& graph,
                         ReportSettings& report, CalcMenuHooks hooks,
                         CalcMenuWindowHooks windowHooks, QWidget* parent)
    : QDialog(parent), logic_(ws, mode, graph, report, std::move(hooks)),
      windowHooks_(std::move(windowHooks)) {
    setObjectName("frmCalcMenu");
    setWindowTitle(q(logic_.caption()));

    // The menu scrolls on a screen too small for it; where there is room it shows whole.
    content_ = new QWidget;
    // The inputs sit on the left, and the selection list on the right takes the spare width.
    auto* top = new QHBoxLayout(content_);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(buildInputs());
    top->addWidget(buildSelection(), 1);
    scroll_ = new QScrollArea(this);
    // Being resizable lets the content widen with the scroll area, so it scrolls only when it is
    // too small.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content_);

    note_ = new QLabel(q(logic_.note()), this);
    note_->setObjectName("note");
    note_->setWordWrap(true);
    // The note is hidden when the logic gives none, and comfortableSize then leaves it out.
    note_->setVisible(!logic_.note().empty());

    buttons_ = new QHBoxLayout;
    if (logic_.showsFormatsButton())
        addButton(buttons_, this, "formats", "Open/Edit/Save These Settings", [this] {
            logic_.openFormats();
            refresh();
            // The panel needs room beside the menu.
            fitToScreen(*this, comfortableSize());
        });
    buttons_->addStretch();
    QPushButton* action = addButton(buttons_, this, "action", "", [this] { makeOutput(); });
    action->setText(q(logic_.actionCaption()));
    // Enter anywhere in the menu makes the graph or report; the other buttons take it only when
    // they have the focus.
    action->setDefault(true);
    addButton(buttons_, this, "help", "Help", [this] {
        if (windowHooks_.help) windowHooks_.help(this);
    });
    // Without a print hook, the user is told that printing is not yet available.
    addButton(buttons_, this, "print", "Print", [this, &ws] {
        if (windowHooks_.print)
            windowHooks_.print(*this);
        else
            ws.dialogs.inform(kNotYetAvailable);
    });
    addButton(buttons_, this, "cancel", "Cancel", [this] { reject(); });
    // This covers the buttons made so far, including Pick, so that Enter goes to the action
    // button.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != action) button->setAutoDefault(false);

    // The saved settings stay whole beside the menu, which scrolls where it must.
    auto* row = new QHBoxLayout;
    row->addWidget(scroll_, 1);
    // The panel starts hidden until the formats button opens it.
    row->addWidget(buildFormatsPanel());
    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    column->addWidget(note_);
    column->addLayout(buttons_);

    // Every widget is filled from the logic before the first size is computed.
    refresh();
    fitToScreen(*this, comfortableSize());
}

// The whole menu with the data types listed without scrolling; fitToScreen keeps the window
// within a smaller screen.
QSize frmCalcMenu::comfortableSize() const {
    QSize content = content_->sizeHint();
    // A visible panel sits beside the menu: its width and the spacing are added, and the height
    // becomes the taller of the two.
    if (!formatsPanel_->isHidden()) {
        const QSize panel = formatsPanel_->sizeHint();
        content = {content.width() + layout()->spacing() + panel.width(),
                   std::max(content.height(), panel.height())};
    }
    // Adds the height the list needs to show every row beyond its own hint. For example, 30 rows
    // of 16 px with a 1 px frame need 482 px, so a 192 px hint gets 290 px added.
    if (const int rows = selection_->count(); rows > 0) {
        const int listHeight = rows * selection_->sizeHintForRow(0) + 2 * selection_->frameWidth();
        content.rheight() += std::max(0, listHeight - selection_->sizeHint().height());
    }
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    // The button row can be wider than the content.
    const int width = std::max(content.width(), buttons_->sizeHint().width());
    int height = content.height() + buttons_->sizeHint().height() + spacing;
    // The note wraps, so its height is taken at the width chosen above.
    if (!note_->isHidden()) height += note_->heightForWidth(width) + spacing;
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QWidget* frmCalcMenu::buildInputs() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    const CalcMenuDefinition& d = logic_.definition();
    // Inputs are numbered across the groups in file order.
    std::vector<QFormLayout*> groups;
    // At least one group is made even when the definition has no captions, so every input has a
    // form.
    for (std::size_t g = 0; g < std::max<std::size_t>(d.groupCaptions.size(), 1); ++g) {
        auto* group =
            new QGroupBox(g < d.groupCaptions.size() ? q(d.groupCaptions[g]) : QString(), box);
        groups.push_back(new QFormLayout(group));
        column->addWidget(group);
    }
    column->addStretch();

    inputs_.resize(static_cast<std::size_t>(logic_.fieldCount()));
    // Inputs from the first group's size + 1 onward go to the second form, so group sizes 6 and 5
    // put inputs 7 to 11 there. With no sizes, every input stays in the first form.
    int firstOfGroup2 = d.groupSizes.empty() ? logic_.fieldCount() + 1 : d.groupSizes[0] + 1;
    for (int n = 1; n <= logic_.fieldCount(); ++n) {
        const CalcMenuField& f = *logic_.field(n);
        Input& in = inputs_[static_cast<std::size_t>(n - 1)];
        QFormLayout* form = groups[n >= firstOfGroup2 && groups.size() > 1 ? 1 : 0];
        in.caption = new QLabel(q(f.caption), box);
        in.caption->setObjectName(QString("caption%1").arg(n));
        QWidget* editor = nullptr;
        if (f.choiceList) {
            in.choices = new QComboBox(box);
            in.choices->setEditable(false);
            // Long run lists and lap lists stay readable.
            in.choices->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // A change made by refresh() is ignored. Otherwise the logic takes the choice and
            // every widget is reread, since one choice can change other inputs.
            connect(in.choices, &QComboBox::currentIndexChanged, this, [this, n](int index) {
                if (refreshing_) return;
                logic_.choose(n, index);
                refresh();
            });
            editor = in.choices;
        } else {
            in.number = new QLineEdit(box);
            // textEdited fires only for the user's typing and not for setText, so refresh() does
            // not echo back into the logic.
            connect(in.number, &QLineEdit::textEdited, this, [this, n](const QString& text) {
                logic_.setText(n, text.toStdString());
                refresh();
            });
            // Enter or leaving the field; a warning box takes the focus, which must not leave
            // the field a second time.
            connect(in.number, &QLineEdit::editingFinished, this, [this, n] {
                // leaving_ stops a second editingFinished, raised when a warning takes the focus,
                // from checking the field while the first check is still running.
                if (refreshing_ || leaving_) return;
                leaving_ = true;
                logic_.leaveField(n);
                leaving_ = false;
                refresh();
            });
            editor = in.number;
        }
        editor->setObjectName(QString("input%1").arg(n));
        in.caption->setBuddy(editor);
        // The run input gets a Pick button beside it when the logic shows one.
        if (n == logic_.runInput() && logic_.showsPickButton()) {
            auto* row = new QHBoxLayout;
            row->addWidget(editor, 1);
            addButton(row, box, "pick", "Pick", [this] {
                logic_.pickLaps();
                refresh();
            })->setAutoDefault(false);
            form->addRow(in.caption, row);
        } else {
            form->addRow(in.caption, editor);
        }
        // Filled now, so the layout's first size already holds the longest choice.
        refreshInput(n);
    }
    return box;
}

QWidget* frmCalcMenu::buildSelection() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    const CalcMenuDefinition& d = logic_.definition();
    if (!d.explanationText.empty()) {
        auto* hint = new QLabel(q(d.explanationText), box);
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    selection_ = new QListWidget(box);
    selection_->setObjectName("selection");
    // MultiSelection toggles each clicked row without clearing the others.
    selection_->setSelectionMode(QAbstractItemView::MultiSelection);
    int widest = 0;
    for (const SelectionRow& row : logic_.rows()) {
        auto* item = new QListWidgetItem(q(row.text), selection_);
        // Each item keeps its list position, so the selection maps back to the logic even when
        // positions skip numbers.
        item->setData(Qt::UserRole, row.position);
        widest = std::max(widest, selection_->fontMetrics().horizontalAdvance(q(row.text)));
    }
    // The list is wide enough for the longest row text plus its frames and a margin.
    selection_->setMinimumWidth(widest + 4 * selection_->frameWidth() + 24);
    connect(selection_, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    column->addWidget(selection_, 1);

    explanation_ = new QGroupBox(q(d.explanationCaption), box);
    explanation_->setObjectName("explanation");
    auto* inside = new QVBoxLayout(explanation_);
    summary_ = new QLabel(explanation_);
    summary_->setObjectName("summary");
    summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the heading and the eight types it lists, so the window does not jump.
    summary_->setMinimumHeight(summary_->fontMetrics().lineSpacing() * (kGraphedTypesLimit + 2));
    inside->addWidget(summary_);
    column->addWidget(explanation_);
    return box;
}

QGroupBox* frmCalcMenu::buildFormatsPanel() {
    formatsPanel_ = new QGroupBox("Saved Report Settings", this);
    formatsPanel_->setObjectName("formatsPanel");
    // As wide as a name; the menu beside it takes the room.
    formatsPanel_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(formatsPanel_);
    formatNames_ = new QListWidget(formatsPanel_);
    formatNames_->setObjectName("formatNames");
    // A row chosen by the user loads that format. Rows set by refresh(), and row -1 from a cleared
    // list, are ignored.
    connect(formatNames_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        logic_.formats().choose(row);
        refresh();
    });
    column->addWidget(formatNames_, 1);
    formatName_ = new QLineEdit(formatsPanel_);
    formatName_->setObjectName("formatName");
    // The field holds no more than the same 40 characters that setName keeps.
    formatName_->setMaxLength(static_cast<int>(kFormatNameLimit));
    // Typing changes only the name, and the field already shows it, so no refresh follows.
    connect(formatName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_.formats().setName(text.toStdString()); });
    column->addWidget(formatName_);
    auto* row = new QHBoxLayout;
    // Wraps a panel action, so each button runs it on the logic's panel and then rereads every
    // widget.
    auto act = [this](auto action) {
        return [this, action] {
            action(logic_.formats());
            refresh();
        };
    };
    addButton(row, formatsPanel_, "formatOk", "OK", act([](ReportFormatsPanel& p) { p.ok(); }));
    addButton(row, formatsPanel_, "formatDelete", "Delete",
              act([](ReportFormatsPanel& p) { p.remove(); }));
    addButton(row, formatsPanel_, "formatClose", "Close",
              act([](ReportFormatsPanel& p) { p.close(); }));
    addButton(row, formatsPanel_, "formatSave", "Save",
              act([](ReportFormatsPanel& p) { p.save(); }));
    column->addLayout(row);
    formatsPanel_->hide();
    return formatsPanel_;
}

void frmCalcMenu::refresh() {
    // The flag is set for the whole pass, so the handlers ignore the signals raised by the updates
    // below.
    refreshing_ = true;
    for (int n = 1; n <= logic_.fieldCount(); ++n)
        refreshInput(n);
    refreshSelection();
    summary_->setText(q(logic_.summary()));
    refreshFormats();
    refreshing_ = false;
}

void frmCalcMenu::refreshInput(int n) {
    const CalcMenuField& f = *logic_.field(n);
    Input& in = inputs_[static_cast<std::size_t>(n - 1)];
    in.caption->setText(q(f.caption));
    in.caption->setEnabled(f.enabled);
    if (in.choices) {
        // Blocks the box's signals, so refilling it and setting its index do not reach
        // logic_.choose.
        const QSignalBlocker quiet(in.choices);
        // The histogram increments follow the graph type, and "Pick" adds lap lists.
        if (QStringList wanted = qList(f.choices); itemsOf(*in.choices) != wanted) {
            in.choices->clear();
            in.choices->addItems(wanted);
        }
        in.choices->setCurrentIndex(f.index);
        in.choices->setEnabled(f.enabled);
    }
    if (in.number) {
        // The text is set only when it differs, which keeps the cursor of a field the user is
        // typing in.
        if (in.number->text() != q(f.text)) in.number->setText(q(f.text));
        in.number->setEnabled(f.enabled);
    }
}

void frmCalcMenu::refreshSelection() {
    // Blocked so that setting the items does not call selectionChanged.
    const QSignalBlocker quiet(selection_);
    for (int i = 0; i < selection_->count(); ++i) {
        QListWidgetItem* item = selection_->item(i);
        item->setSelected(logic_.isSelected(item->data(Qt::UserRole).toInt()));
    }
    selection_->setEnabled(logic_.listEnabled());
}

void frmCalcMenu::refreshFormats() {
    ReportFormatsPanel& panel = logic_.formats();
    formatsPanel_->setVisible(panel.visible());
    if (!panel.visible()) return;
    QStringList names = qList(panel.names());
    QStringList shown;
    for (int i = 0; i < formatNames_->count(); ++i)
        shown << formatNames_->item(i)->text();
    // The list is refilled only when the names changed, so the current row is not lost on every
    // refresh.
    if (shown != names) {
        formatNames_->clear();
        formatNames_->addItems(names);
    }
    if (formatName_->text() != q(panel.name())) formatName_->setText(q(panel.name()));
    const QList<QListWidgetItem*> named =
        formatNames_->findItems(q(panel.name()), Qt::MatchFixedString);
    // When no name matches, the current row is cleared.
    formatNames_->setCurrentItem(named.isEmpty() ? nullptr : named.front());
}

void frmCalcMenu::selectionChanged() {
    // Only rows whose state differs from the logic are passed on.
    if (refreshing_) return;
    for (int i = 0; i < selection_->count(); ++i) {
        QListWidgetItem* item = selection_->item(i);
        const int position = item->data(Qt::UserRole).toInt();
        if (item->isSelected() != logic_.isSelected(position))
            logic_.setSelected(position, item->isSelected());
    }
    // Rereads everything, including the summary of the chosen types.
    refresh();
}

void frmCalcMenu::makeOutput() {
    // Graph mode makes a graph; every other mode makes a report.
    const bool done =
        logic_.mode() == CalcMenuMode::Graph ? logic_.makeGraph() : logic_.makeReport();
    if (done) {
        accept();
        return;
    }
    // A refusal keeps the inputs, but Make Graph may have tidied the histogram range.
    refresh();
}

void frmCalcMenu::reject() {
    // The logic is told of the cancel before the dialog closes.
    logic_.cancel();
    QDialog::reject();
}

} // namespace kvl
