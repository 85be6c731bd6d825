/*
 * Email dialog for EmailScreen: a combo box lists the logic's addresses, and a text box holds the
 * message. pressSend copies the chosen index and the message into the logic, then calls send with
 * the launcher. The dialog closes only when send returns true; otherwise it stays open with the
 * input kept.
 */
#include "app/screens/frmEmail.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {

frmEmail::frmEmail(Workspace& ws, Launcher& launcher, QWidget* parent)
    : QDialog(parent), logic_(ws), launcher_(launcher) {
    setWindowTitle(EmailScreen::kTitle);
    setObjectName("frmEmail");
    addresses_ = new QComboBox(this);
    addresses_->setObjectName("addresses");
    for (const auto& address : logic_.addresses())
        addresses_->addItem(QString::fromStdString(address));
    // With no addresses Qt ignores this and the index stays -1, which pressSend passes on as
    // chosen.
    addresses_->setCurrentIndex(0);
    message_ = new QPlainTextEdit(this);
    message_->setObjectName("message");
    auto* send = new QPushButton("Send Email", this);
    send->setObjectName("send");
    connect(send, &QPushButton::clicked, this, [this] { pressSend(); });
    auto* cancel = new QPushButton("Cancel", this);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addresses_);
    layout->addWidget(new QLabel("Message", this));
    layout->addWidget(message_, 1);
    layout->addLayout(buttons);
}

void frmEmail::pressSend() {
    logic_.chosen = addresses_->currentIndex();
    logic_.message = message_->toPlainText().toStdString();
    // On failure nothing is cleared, so the user can change the input and press again.
    if (logic_.send(launcher_)) accept();
}

} // namespace kvl
