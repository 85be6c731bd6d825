/*
 * Shows a GraphFormatsPanel as a dialog: the saved format names, a name field, three check boxes,
 * a status line and four buttons. Each action goes to the panel, and refresh then mirrors the
 * panel's state back into the widgets. OK, Delete and Save pass through afterButton, which accepts
 * the dialog once the panel reports itself not visible. Close, Esc and the window's close go
 * through reject, which calls the panel's close() first.
 */
#include "graphs/screens/frmGraphFormats.hpp"

#include "base/text.hpp"
#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvl {

frmGraphFormats::frmGraphFormats(GraphFormatsPanel& panel, QWidget* parent)
    : QDialog(parent), panel_(panel) {
    setObjectName("frmGraphFormats");
    setWindowTitle("Save/Open/Edit Current Format");
    auto* column = new QVBoxLayout(this);

    list_ = new QListWidget(this);
    list_->setObjectName("formats");
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged reports -1 when the list is cleared or left without a selection; that
        // is not a choice.
        if (row < 0) return;
        panel_.choose(row);
        refresh();
    });
    column->addWidget(list_, 1);

    name_ = new QLineEdit(this);
    name_->setObjectName("name");
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { panel_.setName(text.toStdString()); });
    column->addWidget(name_);

    // Makes a check box whose click calls the given GraphFormatsPanel setter through a member
    // pointer and then refreshes. The box is returned so it can be stored.
    auto box = [this, column](const char* name, const char* caption, auto set) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(name);
        connect(check, &QCheckBox::clicked, this, [this, set](bool on) {
            (panel_.*set)(on);
            refresh();
        });
        column->addWidget(check);
        return check;
    };
    keepX_ = box("keepX", "Keep current X axis scales", &GraphFormatsPanel::setKeepX);
    keepY_ = box("keepY", "Keep current Y axis scales", &GraphFormatsPanel::setKeepY);
    savedView_ = box("savedView", "Use the saved view (zoom or full view)",
                     &GraphFormatsPanel::setUseSavedView);

    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setWordWrap(true);
    column->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    addButton(buttons, this, "ok", "OK", [this] {
        panel_.ok();
        afterButton();
    });
    addButton(buttons, this, "delete", "Delete", [this] {
        panel_.remove();
        afterButton();
    });
    addButton(buttons, this, "close", "Close", [this] { reject(); });
    addButton(buttons, this, "save", "Save", [this] {
        panel_.save();
        afterButton();
    });
    column->addLayout(buttons);
    refresh();
    fitToScreen(*this, {380, 420});
}

void frmGraphFormats::afterButton() {
    // accept() is used rather than reject(), so the panel's close() in reject runs only when the
    // user closes the dialog.
    if (!panel_.visible())
        accept();
    else
        refresh();
}

void frmGraphFormats::reject() {
    panel_.close();
    QDialog::reject();
}

void frmGraphFormats::refresh() {
    {
        // Blocked so that clear and setCurrentRow do not call panel_.choose back through
        // currentRowChanged.
        const QSignalBlocker quiet(list_);
        QStringList names;
        for (const std::string& name : panel_.names())
            names << q(name);
        // Rebuilt only when the folder changed, so a click never loses its item.
        QStringList shown;
        for (int row = 0; row < list_->count(); ++row)
            shown << list_->item(row)->text();
        if (names != shown) {
            list_->clear();
            list_->addItems(names);
        }
        // Selects the last name that matches the panel's name without regard to case, or none
        // (-1). For example, names {"Base","Hot"} and name "hot" select row 1.
        int selected = -1;
        for (int row = 0; row < static_cast<int>(panel_.names().size()); ++row)
            if (equalsNoCase(panel_.names()[static_cast<std::size_t>(row)], panel_.name()))
                selected = row;
        list_->setCurrentRow(selected);
    }
    // Set only when it differs, so typing keeps its place.
    if (name_->text() != q(panel_.name())) name_->setText(q(panel_.name()));
    keepX_->setChecked(panel_.keepX());
    // The enabled states come from the panel, not from the boxes' own values.
    keepX_->setEnabled(panel_.xEnabled());
    keepY_->setChecked(panel_.keepY());
    keepY_->setEnabled(panel_.yEnabled());
    savedView_->setChecked(panel_.useSavedView());
    status_->setText(q(panel_.status()));
}

} // namespace kvl
