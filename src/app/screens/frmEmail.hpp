#pragma once

#include "app/support_commands.hpp"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace kvl {

// The "Email To:" window: a support address, the message, "Send Email".
class frmEmail : public QDialog {
    Q_OBJECT
  public:
    frmEmail(Workspace& ws, Launcher& launcher, QWidget* parent = nullptr);

    EmailScreen& logic() { return logic_; }
    void pressSend();

  private:
    EmailScreen logic_;
    Launcher& launcher_;
    QComboBox* addresses_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
};

} // namespace kvl
