/*
 * Runs the Qt events waiting for this thread once, then returns.
 */
#include "platform/qt/qt_event_pump.hpp"

#include <QCoreApplication>

namespace kvl {

void QtEventPump::pump() {
    QCoreApplication::processEvents();
}

} // namespace kvl
