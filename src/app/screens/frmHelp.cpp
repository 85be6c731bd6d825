/*
 * Help dialog that pages through HelpWindow. Next and Previous move the logic, then refresh takes
 * the title and text from logic_.page(). Cancel rejects the dialog. The first page is shown from
 * the constructor.
 */
#include "app/screens/frmHelp.hpp"

#include "platform/qt/buttons.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {

frmHelp::frmHelp(const Workspace& ws, int topic, int section, QWidget* parent)
    : QDialog(parent), logic_(ws, topic, section) {
    setObjectName("frmHelp");
    text_ = new QLabel(this);
    text_->setObjectName("text");
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setMinimumWidth(480);
    auto* buttons = new QHBoxLayout;
    addButton(buttons, this, "next", "Next Screen", [this] {
        logic_.next();
        refresh();
    });
    addButton(buttons, this, "previous", "Last (previous) Screen", [this] {
        logic_.previous();
        refresh();
    });
    addButton(buttons, this, "cancel", "Cancel", [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    refresh();
}

void frmHelp::refresh() {
    setWindowTitle(QString::fromStdString(logic_.page().title));
    text_->setText(QString::fromStdString(logic_.page().text));
    // Lets the window grow or shrink to each page's text.
    adjustSize();
}

} // namespace kvl
