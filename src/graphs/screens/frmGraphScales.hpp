#pragma once

#include "graphs/graph_scales_screen.hpp"

#include <QDialog>

#include <array>

class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kvl {

// "Graph Scales": the three groups of fields, the scale mode, OK, and the saved settings' menus
// with their list. It closes only through OK.
class frmGraphScales : public QDialog {
    Q_OBJECT
  public:
    explicit frmGraphScales(GraphScalesScreen& logic, QWidget* parent = nullptr);

    void refresh();
    void pressOk();
    // Esc and the title bar's close are OK: the screen has no cancel.
    void reject() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void leaveField(int item);
    void openList(SavedListUse use);

    GraphScalesScreen& logic_;
    std::array<QLineEdit*, kScaleItems> fields_{};
    std::array<QGroupBox*, kScaleGroups> groups_{};
    QRadioButton* automatic_ = nullptr;
    QRadioButton* user_ = nullptr;
    QFrame* savedFrame_ = nullptr;
    QListWidget* savedList_ = nullptr;
};

} // namespace kvl
