#pragma once

#include "graphs/graph_titles_screen.hpp"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kvl {

// "Edit Graph Title and Legend": the list of titles and labels in a fixed-pitch font, the chosen
// line's standard and new text, and the eight buttons. Enter and the arrows move along the list.
class frmGraphTitles : public QDialog {
    Q_OBJECT
  public:
    frmGraphTitles(GraphTitlesScreen& logic, std::function<void()> help, QWidget* parent = nullptr);

    void refresh();
    // Esc is Cancel.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    GraphTitlesScreen& logic_;
    std::function<void()> help_;
    QListWidget* list_ = nullptr;
    QLabel* standard_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

} // namespace kvl
