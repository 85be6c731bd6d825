#pragma once

#include "library/preferences_screen.hpp"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLayout;
class QLineEdit;
class QWidget;

namespace kvl {

struct Workspace;

// The "Preferences" window: shows the lists, texts and buttons of PreferencesScreen and passes
// every change and button press to it. Opening it reads the preference files again.
class frmPreferences : public QDialog {
    Q_OBJECT
  public:
    explicit frmPreferences(Workspace& ws, QWidget* parent = nullptr);

    PreferencesScreen& logic() { return logic_; }

  private:
    QWidget* buildTab(int tab);
    QComboBox* buildList(const PreferenceEntry& entry);
    QWidget* buildHeadingFrame();
    QWidget* buildSuspensionFrame();
    QWidget* buildPortsPage();
    QLayout* buildDriveFolderRow(QWidget* page);
    void pressOk();
    void pressCancel();
    void browse(int which);

    PreferencesScreen logic_;
    std::array<QLineEdit*, 2> pathEdits_{};
    std::function<void()> driveFolderRefresh_;
};

} // namespace kvl
