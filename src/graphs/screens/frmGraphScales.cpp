/*
 * Shows a GraphScalesScreen as a dialog: menus for saved settings, kScaleGroups boxes of four
 * fields each, two scale-mode radios, a frame with the saved list, and OK. Each keystroke goes to
 * the logic, and leaving a field asks the logic to check it. pressOk pushes every field and
 * accepts only if the logic's ok() succeeds. reject is routed to pressOk, so OK is the only way
 * out. The saved list is shown only while the logic has it open for use or deletion.
 */
#include "graphs/screens/frmGraphScales.hpp"

#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kvl {

frmGraphScales::frmGraphScales(GraphScalesScreen& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
    setObjectName("frmGraphScales");
    setWindowTitle(GraphScalesScreen::kTitle);

    auto* bar = new QMenuBar(this);
    connect(bar->addAction("Open Saved Settings"), &QAction::triggered, this,
            [this] { openList(SavedListUse::Use); });
    connect(bar->addAction("Save Current Settings"), &QAction::triggered, this, [this] {
        logic_.save();
        refresh();
    });
    connect(bar->addAction("Delete Saved Settings"), &QAction::triggered, this,
            [this] { openList(SavedListUse::Delete); });

    auto* groupsRow = new QHBoxLayout;
    for (int g = 0; g < kScaleGroups; ++g) {
        auto* box =
            new QGroupBox(GraphScalesScreen::kGroupCaptions[static_cast<std::size_t>(g)], this);
        box->setObjectName(QString("group%1").arg(g));
        auto* form = new QFormLayout(box);
        // Items are numbered group by group: group g holds items 4g to 4g+3, so group 1 holds
        // items 4 to 7. The fields_ index therefore equals the logic's item number and indexes
        // scaleItems() for the row label.
        for (int k = g * 4; k < g * 4 + 4; ++k) {
            auto* field = new QLineEdit(box);
            field->setObjectName(QString("item%1").arg(k));
            connect(field, &QLineEdit::textEdited, this,
                    [this, k](const QString& text) { logic_.setText(k, text.toStdString()); });
            // editingFinished fires on Enter or on losing focus; that is when the value is
            // checked.
            connect(field, &QLineEdit::editingFinished, this, [this, k] { leaveField(k); });
            form->addRow(scaleItems()[static_cast<std::size_t>(k)].label, field);
            fields_[static_cast<std::size_t>(k)] = field;
        }
        groupsRow->addWidget(box);
        groups_[static_cast<std::size_t>(g)] = box;
    }

    automatic_ = new QRadioButton(GraphScalesScreen::kAutomaticCaption, this);
    automatic_->setObjectName("automatic");
    user_ = new QRadioButton(GraphScalesScreen::kUserCaption, this);
    user_->setObjectName("user");
    connect(automatic_, &QRadioButton::clicked, this, [this] {
        logic_.setMode(ScaleMode::Automatic);
        refresh();
    });
    connect(user_, &QRadioButton::clicked, this, [this] {
        logic_.setMode(ScaleMode::User);
        refresh();
    });

    savedFrame_ = new QFrame(this);
    savedFrame_->setFrameShape(QFrame::StyledPanel);
    auto* savedColumn = new QVBoxLayout(savedFrame_);
    savedList_ = new QListWidget(savedFrame_);
    savedList_->setObjectName("saved");
    auto pick = [this](QListWidgetItem* item) {
        logic_.clickSaved(item->text().toStdString());
        refresh();
    };
    // Enter picks too; a click picks once, whether or not the style activates on it.
    connect(savedList_, &QListWidget::itemActivated, this, pick);
    if (!style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick))
        connect(savedList_, &QListWidget::itemClicked, this, pick);
    savedColumn->addWidget(savedList_);
    addButton(savedColumn, savedFrame_, "closeSaved", GraphScalesScreen::kCloseListCaption, [this] {
        logic_.closeSavedList();
        refresh();
    });

    auto* lower = new QHBoxLayout;
    auto* modes = new QVBoxLayout;
    modes->addWidget(automatic_);
    modes->addWidget(user_);
    lower->addLayout(modes, 1);
    addButton(lower, this, "ok", "OK", [this] { pressOk(); })->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->setMenuBar(bar);
    column->addLayout(groupsRow);
    column->addWidget(savedFrame_, 1);
    column->addLayout(lower);
    // Visibility is fixed here; refresh only changes whether each group is enabled.
    groups_[2]->setVisible(logic_.showsDistance());
    refresh();
    // The dyno's window is narrower, without the distance group.
    fitToScreen(*this, {logic_.showsDistance() ? 760 : 520, 300});
}

void frmGraphScales::refresh() {
    for (int k = 0; k < kScaleItems; ++k) {
        QLineEdit* field = fields_[static_cast<std::size_t>(k)];
        if (field->text() != q(logic_.text(k))) field->setText(q(logic_.text(k)));
    }
    for (int g = 0; g < kScaleGroups; ++g)
        groups_[static_cast<std::size_t>(g)]->setEnabled(logic_.groupEnabled(g));
    automatic_->setChecked(logic_.mode() == ScaleMode::Automatic);
    user_->setChecked(logic_.mode() == ScaleMode::User);
    // The list is rebuilt on each refresh while it is open, so names just saved or deleted show at
    // once.
    const bool listed = logic_.savedListUse() != SavedListUse::None;
    savedFrame_->setVisible(listed);
    if (listed) {
        savedList_->clear();
        for (const std::string& name : logic_.savedNames())
            savedList_->addItem(q(name));
    }
}

// Pushes the field's final text, lets the logic check it, then shows the logic's text, which may
// differ from what was typed. On failure, the zero-delay timer puts focus back after the focus
// change that raised editingFinished has finished.
void frmGraphScales::leaveField(int item) {
    QLineEdit* field = fields_[static_cast<std::size_t>(item)];
    logic_.setText(item, field->text().toStdString());
    const bool fine = logic_.leaveField(item);
    field->setText(q(logic_.text(item)));
    if (!fine) QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

void frmGraphScales::openList(SavedListUse use) {
    logic_.openSavedList(use);
    refresh();
}

void frmGraphScales::pressOk() {
    // Every field's current text is pushed, so the logic checks what is on screen. If ok() fails,
    // the dialog stays open.
    for (int k = 0; k < kScaleItems; ++k)
        logic_.setText(k, fields_[static_cast<std::size_t>(k)]->text().toStdString());
    if (logic_.ok()) accept();
}

void frmGraphScales::reject() {
    // Esc and the close button therefore close the dialog only when the values pass ok().
    pressOk();
}

void frmGraphScales::mousePressEvent(QMouseEvent* event) {
    // A click elsewhere on the screen puts the saved list away.
    if (logic_.savedListUse() != SavedListUse::None) {
        logic_.closeSavedList();
        refresh();
    }
    // The base handler still runs after the list is put away.
    QDialog::mousePressEvent(event);
}

} // namespace kvl
