#pragma once

#include "graphs/graph_colours_screen.hpp"

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace kvl {

// "User Specified Graph Colors": the back colours, the sixteen samples, the switch and a field per
// curve written in its colour.
class frmGraphColors : public QDialog {
    Q_OBJECT
  public:
    frmGraphColors(Workspace& ws, BackColour& graphBack, QWidget* parent = nullptr);

    GraphColoursScreen& logic() { return logic_; }
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    GraphColoursScreen logic_;
    std::array<QRadioButton*, kBackColours> backs_{};
    QComboBox* switch_ = nullptr;
    QFrame* samples_ = nullptr;
    std::array<QLineEdit*, kColourCurves> fields_{};
};

} // namespace kvl
