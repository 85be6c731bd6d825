/*
 * Info-tip dialog for InfoTip, plus QtInfoTips, which shows it modally and returns its answer. OK
 * and No store whether OK was pressed and the checkbox state in answer_, then accept or reject.
 * Help calls the logic and leaves the window open. Closing any other way keeps the initial {false,
 * false}.
 */
#include "app/screens/frmInfoTip.hpp"

#include "platform/qt/buttons.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kvl {

frmInfoTip::frmInfoTip(Workspace& ws, int flag, const InfoTipText& tip, QWidget* parent)
    : QDialog(parent), logic_(ws, flag) {
    setObjectName("frmInfoTip");
    setWindowTitle(QString::fromStdString(tip.title));
    auto* text = new QLabel(QString::fromStdString(tip.text), this);
    text->setObjectName("text");
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setMinimumWidth(420);
    dontShow_ = new QCheckBox("Don't show this again", this);
    dontShow_->setObjectName("dontShow");
    auto* buttons = new QHBoxLayout;
    // OK is the default button, so Enter answers OK.
    addButton(buttons, this, "ok", "OK", [this] { finish(true); })->setDefault(true);
    addButton(buttons, this, "no", "No", [this] { finish(false); });
    addButton(buttons, this, "help", "Help", [this] { logic_.help(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(dontShow_);
    layout->addLayout(buttons);
}

void frmInfoTip::finish(bool ok) {
    answer_ = {ok, dontShow_->isChecked()};
    ok ? accept() : reject();
}

InfoTipAnswer QtInfoTips::show(Workspace& ws, int flag, const InfoTipText& tip) {
    // A modal window on the stack, living only while exec runs; its answer is read before it goes
    // out of scope.
    frmInfoTip window(ws, flag, tip, parent_);
    window.exec();
    return window.answer();
}

} // namespace kvl
