#pragma once
// The window of every spec screen: the rows of a SpecScreen in their frames, a help panel below
// and the "Back" menu, which stores the entries and closes. Widgets are named by spec number:
// "caption<n>", "entry<n>" and "button<n>".

#include "specs/spec_screen.hpp"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvl {

class frmSpecs : public QDialog {
    Q_OBJECT
  public:
    // Opens the screen (its files are read and the introduction may show) and lays it out.
    explicit frmSpecs(SpecScreen& screen, QWidget* parent = nullptr);

    SpecScreen& logic() { return screen_; }
    void pressBack();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    struct RowWidgets {
        QLabel* caption = nullptr;
        QWidget* input = nullptr; // the edit, the list or the computed value
        QLineEdit* edit = nullptr;
        QPlainTextEdit* block = nullptr;
        QComboBox* list = nullptr;
        QLabel* value = nullptr;
        QPushButton* button = nullptr;
    };

    RowWidgets makeRow(int r);
    int rowOfWidget(QObject* widget) const;
    void refresh();
    void focusRow(int r);
    bool finish();

    SpecScreen& screen_;
    std::vector<RowWidgets> rows_;
    QLabel* help_ = nullptr;
    bool finished_ = false;
    bool introduced_ = false;
    // Focus moved by the program, whose leaving of the entry was already done.
    bool moving_ = false;
};

} // namespace kvl
