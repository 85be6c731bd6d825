#pragma once

#include "library/library_screen.hpp"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kvl {

// The save screen "Save a Test File": the name to be edited and the customer folder; OK runs the
// checks of SaveScreen and closes with the confirmed target.
class frmSaveTest : public QDialog {
    Q_OBJECT
  public:
    frmSaveTest(Workspace& ws, ConfigKind kind, QWidget* parent = nullptr);

    SaveScreen& logic() { return logic_; }
    void pressOk();

  private:
    void refreshCustomers();

    SaveScreen logic_;
    QLineEdit* name_ = nullptr;
    QComboBox* customers_ = nullptr;
};

// The desktop's library and save screens, installed in the workspace.
class QtLibraryScreens final : public LibraryScreens {
  public:
    explicit QtLibraryScreens(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::string> chooseFileToOpen(Workspace& ws, ConfigKind kind) override;
    std::optional<std::string> chooseSaveTarget(Workspace& ws, ConfigKind kind) override;

  private:
    QWidget* parent_;
};

} // namespace kvl
