#pragma once

#include "library/history_screen.hpp"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace kvl {

// The "Filter Files" screen: three condition rows, the customer folders to search and the buttons
// of FilterScreen. Accepted with the filter built, or with filtering turned off.
class frmFilter : public QDialog {
    Q_OBJECT
  public:
    explicit frmFilter(Workspace& ws, QWidget* parent = nullptr);

    FilterScreen& logic() { return logic_; }
    const TestFilter& filter() const { return logic_.chosenFilter(); }
    std::vector<std::string> folders() const { return logic_.chosenFolders(); }
    bool turnedOff() const { return logic_.turnedOff(); }

    void pressShow();

  private:
    void fillRelations(int row);

    FilterScreen logic_;
    std::array<QComboBox*, 3> relations_{};
    std::array<QLineEdit*, 3> first_{}, second_{};
    std::array<QCheckBox*, 3> include_{};
    std::array<QComboBox*, 3> joins_{};
    QListWidget* customers_ = nullptr;
    QCheckBox* searchAll_ = nullptr;
};

} // namespace kvl
