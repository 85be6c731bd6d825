#pragma once

#include "calc/dyno_specs_screen.hpp"

#include <QDialog>

#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kvl {

// The "Dyno Specs" screen: the entries, menus and derived texts of DynoSpecsScreen, with the test
// options. Closing it (Back or the close box) asks the leaving questions.
class frmDynoSpecs : public QDialog {
    Q_OBJECT
  public:
    frmDynoSpecs(Workspace& ws, DynoSpecsScreen::Redetermine redetermine,
                 QWidget* parent = nullptr);

    DynoSpecsScreen& logic() { return logic_; }
    QLineEdit* entry(int spec) const;
    void refresh();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus(QVBoxLayout* layout);
    QLineEdit* numberEntry(int spec);
    void typed(int spec);

    Workspace& ws_;
    DynoSpecsScreen logic_;
    std::map<int, QLineEdit*> entries_;
    std::map<int, QAction*> torqueActions_;
    QComboBox* dynoType_ = nullptr;
    QComboBox* materials_[dyno_spec::SectionRows] = {};
    QLabel* inertia_[dyno_spec::SectionRows] = {};
    QLabel* share_[dyno_spec::SectionRows] = {};
    QLabel* hpLoss_[3] = {};
    QLabel* total_ = nullptr;
    QLabel* limit_ = nullptr;
    QCheckBox* engineInertia_ = nullptr;
    bool refreshing_ = false;
    bool checking_ = false;
};

} // namespace kvl
