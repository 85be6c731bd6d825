#pragma once

#include <QMainWindow>

namespace kvl {

class Program;

// The main window. It shows the open test in its caption; the summary, buttons and menus come
// with the main screen.
class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(Program& program, QWidget* parent = nullptr);

    void updateTitle();

  private:
    Program& program_;
};

} // namespace kvl
