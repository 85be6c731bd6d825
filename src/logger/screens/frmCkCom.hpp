#pragma once

#include "logger/com_port_check.hpp"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;

namespace kvl {

struct Workspace;

// The "Checking Com Port" window: the cable end with its paper clip, the ports of the port table
// and the buttons of ComPortCheck. Its port is its own, opened on the workspace's port table.
class frmCkCom : public QDialog {
    Q_OBJECT
  public:
    frmCkCom(Workspace& ws, EventPump& pump, Clock& clock, ComPortCheck::Mode mode,
             int loggerPort = kFirstPortNumber, QWidget* parent = nullptr);
    ~frmCkCom() override;

    ComPortCheck& logic() { return *logic_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void checkRpms();

    std::unique_ptr<SerialPort> port_;
    LinkFlags flags_;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<ComPortCheck> logic_;
    QListWidget* ports_ = nullptr;
    QLabel* tach_ = nullptr;
};

} // namespace kvl
