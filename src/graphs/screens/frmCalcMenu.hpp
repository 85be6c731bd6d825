#pragma once

#include "graphs/calc_menu_screen.hpp"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace kvl {

// The Calculation Menu in its graph and report modes: the inputs in their groups, the data-type
// list, the explanation box, the run/lap picker and the saved report settings of CalcMenuScreen.
// It closes after a successful "Make Graph" or "Make Report", or by "Cancel" (also Esc).
// What the window asks of its opener besides the menu's own hooks.
struct CalcMenuWindowHooks {
    // The mode's help page above the window it is given.
    std::function<void(QWidget* over)> help;
    // A picture of the window on paper.
    std::function<void(QWidget& window)> print;
};

class frmCalcMenu : public QDialog {
    Q_OBJECT
  public:
    frmCalcMenu(Workspace& ws, CalcMenuMode mode, GraphSettings& graph, ReportSettings& report,
                CalcMenuHooks hooks, CalcMenuWindowHooks windowHooks, QWidget* parent = nullptr);

    CalcMenuScreen& logic() { return logic_; }
    // Shows the logic's state; called after every change made through the window, and by the
    // caller after it changed the logic itself.
    void refresh();

  public slots:
    void reject() override;

  private:
    // One input of the menu: a choice list or a number field, with its caption.
    struct Input {
        QLabel* caption = nullptr;
        QComboBox* choices = nullptr;
        QLineEdit* number = nullptr;
    };

    QSize comfortableSize() const;
    QWidget* buildInputs();
    QWidget* buildSelection();
    QGroupBox* buildFormatsPanel();
    void makeOutput();
    void refreshInput(int n);
    void refreshSelection();
    void refreshFormats();
    void selectionChanged();

    CalcMenuScreen logic_;
    CalcMenuWindowHooks windowHooks_;
    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* note_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    std::vector<Input> inputs_; // input n is inputs_[n - 1]
    QListWidget* selection_ = nullptr;
    QGroupBox* explanation_ = nullptr;
    QLabel* summary_ = nullptr;
    QGroupBox* formatsPanel_ = nullptr;
    QListWidget* formatNames_ = nullptr;
    QLineEdit* formatName_ = nullptr;
    bool refreshing_ = false;
    bool leaving_ = false;
};

} // namespace kvl
