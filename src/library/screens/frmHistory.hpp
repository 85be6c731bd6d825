#pragma once

#include "library/history_screen.hpp"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace kvl {

// The "Test History" screen: the grid of HistoryScreen, its clicks and its menus.
class frmHistory : public QDialog {
    Q_OBJECT
  public:
    frmHistory(Workspace& ws, HistoryScreen::Purpose purpose, const std::string& screenName,
               QWidget* parent = nullptr);

    HistoryScreen& logic() { return logic_; }
    // "Print History" (a picture of the window on paper) and "Windows Printer Setup"; without
    // them the commands say they are not available.
    void setPrinting(std::function<void(QWidget&)> print, std::function<void()> pageSetup);
    void clickCell(int row, int column);
    void openRow(int row);
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitPathColumn();

    Workspace& ws_;
    HistoryScreen logic_;
    QTableWidget* grid_ = nullptr;
    std::function<void(QWidget&)> print_;
    std::function<void()> pageSetup_;
};

} // namespace kvl
