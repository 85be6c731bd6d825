#pragma once

#include "graphs/graph_formats.hpp"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kvl {

// The graph window's format panel ("Save/Open/Edit Current Format"): the saved formats, a name,
// the three check boxes with their status line, and "OK", "Delete", "Close", "Save".
class frmGraphFormats : public QDialog {
    Q_OBJECT
  public:
    explicit frmGraphFormats(GraphFormatsPanel& panel, QWidget* parent = nullptr);

    void refresh();
    void reject() override;

  private:
    // After a button: the panel may have closed itself (a format was loaded).
    void afterButton();

    GraphFormatsPanel& panel_;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* keepX_ = nullptr;
    QCheckBox* keepY_ = nullptr;
    QCheckBox* savedView_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace kvl
