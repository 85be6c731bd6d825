#pragma once

#include "graphs/graph_comments_screen.hpp"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kvl {

// "Printed Graph Comments": a button per overlay, its title and test comment, the summary note,
// the graph comment, the switches of what is printed, "See Titles" and "OK".
class frmGraphComments : public QDialog {
    Q_OBJECT
  public:
    // `seeTitles` opens the title editor.
    frmGraphComments(GraphCommentsScreen& logic, std::function<void()> seeTitles,
                     QWidget* parent = nullptr);

    void refresh();
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintItem(PrintedItem item, QWidget* text, QLabel* label);

    GraphCommentsScreen& logic_;
    std::function<void()> seeTitles_;
    QGroupBox* overlays_ = nullptr;
    QButtonGroup* overlayButtons_ = nullptr;
    QRadioButton* standardTitles_ = nullptr;
    QRadioButton* altTitles_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLabel* commentLabel_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QLabel* summaryNote_ = nullptr;
    QLabel* graphCommentLabel_ = nullptr;
    QPlainTextEdit* graphComment_ = nullptr;
    std::array<QCheckBox*, 3> switches_{};
};

} // namespace kvl
