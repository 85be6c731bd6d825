#pragma once

#include <QWidget>

namespace kvl {

// The splash screen of the start: the program's name and version over the disabled main window,
// with the busy pointer. It closes itself on its timer, then enables the main window, restores
// the pointer and emits finished().
class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(QWidget* mainWindow);

    void start();
    void finish();

  signals:
    void finished();

  private:
    QWidget* mainWindow_;
    bool busyPointer_ = false;
};

} // namespace kvl
