/*
 * Qt dialog for CriticalProblemScreen, showing its fixed title and text with three buttons. Cancel
 * and Stop Program Now store the logic's outcome, then reject or accept. Print hands the dialog
 * itself to the supplied callback and leaves it open. outcome() stays Continue when the window is
 * closed any other way.
 */
#include "app/screens/frmCriticalProblem.hpp"

#include "platform/qt/buttons.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kvl {

frmCriticalProblem::frmCriticalProblem(const CriticalProblemScreen& logic,
                                       std::function<void(QWidget&)> print, QWidget* parent)
    : QDialog(parent), logic_(logic) {
    setObjectName("frmCriticalProblem");
    setWindowTitle(CriticalProblemScreen::kTitle);
    auto* text = new QLabel(QString::fromStdString(CriticalProblemScreen::text()), this);
    text->setObjectName("text");
    // Plain text, so the message shows exactly as written and not as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFrameShape(QFrame::Box);
    text->setMargin(12);
    text->setMinimumWidth(520);
    auto* buttons = new QHBoxLayout;
    addButton(buttons, this, "cancel", "Cancel", [this] {
        outcome_ = logic_.cancel();
        reject();
    });
    addButton(buttons, this, "stop", "Stop Program Now", [this] {
        outcome_ = logic_.stopProgramNow();
        accept();
    });
    addButton(buttons, this, "print", "Print", [this, print] { print(*this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
}

} // namespace kvl
