#pragma once

#include "app/help_window.hpp"

#include <QDialog>

class QLabel;

namespace kvl {

// The help window: the page's title and text, "Next Screen", "Last (previous) Screen", "Cancel".
class frmHelp : public QDialog {
    Q_OBJECT
  public:
    frmHelp(const Workspace& ws, int topic, int section = 0, QWidget* parent = nullptr);

    HelpWindow& logic() { return logic_; }
    void refresh();

  private:
    HelpWindow logic_;
    QLabel* text_ = nullptr;
};

} // namespace kvl
