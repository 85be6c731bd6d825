/*
 * Builds a boxed splash window with the program's name and version, then runs one timed showing of
 * it. start() disables the main window, pushes the wait cursor and arms a one-shot timer that
 * calls finish(), which undoes both and emits finished().
 */
#include "app/screens/frmSplash.hpp"

#include "app/startup.hpp"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kvl {

frmSplash::frmSplash(QWidget* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), mainWindow_(mainWindow) {
    setObjectName("frmSplash");
    // Closing the splash does not delete it, so its creator keeps owning the object and may still
    // call finish() on it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(frame);
    auto* name = new QLabel(SplashScreen::kProgramName, frame);
    name->setObjectName("programName");
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(SplashScreen::kVersion, frame);
    version->setObjectName("version");
    version->setAlignment(Qt::AlignCenter);
    inner->addWidget(name);
    inner->addWidget(version);
    inner->setContentsMargins(40, 30, 40, 30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

void frmSplash::start() {
    if (mainWindow_) mainWindow_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Records that the override cursor was pushed, so finish() pops it only once.
    busyPointer_ = true;
    show();
    QTimer::singleShot(SplashScreen::kShowMilliseconds, this, &frmSplash::finish);
}

void frmSplash::finish() {
    // Returns only when the window is hidden and the pointer is already restored, so a second
    // finish() (from the timer or from the caller) does not emit finished() again.
    if (!isVisible() && !busyPointer_) return; // already finished
    hide();
    if (mainWindow_) mainWindow_->setEnabled(true);
    if (busyPointer_) QApplication::restoreOverrideCursor();
    busyPointer_ = false;
    emit finished();
}

} // namespace kvl
