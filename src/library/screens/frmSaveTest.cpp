/*
 * Runs the save dialog over a SaveScreen: a name edit whose text goes straight into logic_.name,
 * and a customer list shown only when logic_ has customers. Choosing a customer goes through
 * logic_.chooseCustomer, after which the list is rebuilt from logic_. The outcome of logic_.ok()
 * decides whether OK accepts, rejects or keeps the dialog open. QtLibraryScreens answers the
 * workspace's open and save requests with modal dialogs and returns nullopt unless one is
 * accepted.
 */
#include "library/screens/frmSaveTest.hpp"

#include "library/screens/frmOpenTest.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {
frmSaveTest::frmSaveTest(Workspace& ws, ConfigKind kind, QWidget* parent)
    : QDialog(parent), logic_(ws, kind) {
    setWindowTitle(SaveScreen::kTitle);
    setObjectName("frmSaveTest");
    name_ = new QLineEdit(q(logic_.name), this);
    name_->setObjectName("name");
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { logic_.name = text.toStdString(); });
    customers_ = new QComboBox(this);
    customers_->setObjectName("customer");
    // activated fires only for a user's choice, so the rebuild in refreshCustomers does not send
    // it again.
    connect(customers_, &QComboBox::activated, this, [this](int index) {
        logic_.chooseCustomer(index);
        refreshCustomers();
    });
    auto* form = new QFormLayout;
    form->addRow("Name", name_);
    // The list's label is the customer word from the preferences.
    if (!logic_.customerList().empty())
        form->addRow(q(ws.preferences.customerWord), customers_);
    else
        customers_->hide();

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    refreshCustomers();
    // Room for a long test name without scrolling the text.
    fitToScreen(*this, {name_->fontMetrics().averageCharWidth() * 48, 0});
}

void frmSaveTest::refreshCustomers() {
    QSignalBlocker block(customers_);
    customers_->clear();
    for (const auto& c : logic_.customerList())
        customers_->addItem(q(c));
    // When logic_'s customer is not in the list, findText gives -1 and nothing is shown as chosen.
    customers_->setCurrentIndex(customers_->findText(q(logic_.customer())));
}

void frmSaveTest::pressOk() {
    switch (logic_.ok()) {
    case SaveScreen::Outcome::Chosen:
        accept();
        break;
    case SaveScreen::Outcome::Close:
        reject();
        break;
    case SaveScreen::Outcome::KeepOpen:
        // The name is rewritten from logic_, since ok() may have changed it before asking to stay
        // open.
        name_->setText(q(logic_.name));
        break;
    }
}

std::optional<std::string> QtLibraryScreens::chooseFileToOpen(Workspace& ws, ConfigKind kind) {
    // Engine and vehicle files use the plain file dialog, starting in the program's "Engine" or
    // "Vehicle" file. Tests use the open-test screen in Choose mode.
    if (kind != ConfigKind::Test)
        return ws.dialogs.chooseFile(
            "Open a File",
            ws.programFile(kind == ConfigKind::Engine ? "Engine" : "Vehicle").string(),
            {"Config Files (*.cfg)", "All Files (*.*)"}, false);
    frmOpenTest screen(ws, LibraryScreen::Mode::Choose, parent_);
    if (screen.exec() != QDialog::Accepted) return std::nullopt;
    return screen.chosenPath();
}

std::optional<std::string> QtLibraryScreens::chooseSaveTarget(Workspace& ws, ConfigKind kind) {
    frmSaveTest screen(ws, kind, parent_);
    if (screen.exec() != QDialog::Accepted) return std::nullopt;
    // The target comes from logic_ after OK has confirmed it.
    return screen.logic().target();
}

} // namespace kvl
