#pragma once

#include "reports/report_screen.hpp"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kvl {

// A report grid for a table view: row 0 of the grid is the horizontal header, and cells are
// formatted only when the view asks for them, so a long report draws only the rows in sight.
class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ReportGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setGrid(const ReportGrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const ReportGrid* grid_ = nullptr;
};

// The Report Screen: the four header blocks, the grid, its menus and the print and comments
// buttons.
class frmReport : public QDialog {
    Q_OBJECT
  public:
    frmReport(Workspace& ws, MadeReport report, ReportScreenHooks hooks, QWidget* parent = nullptr);

    ReportScreen& logic() { return logic_; }
    QTableView* table() const { return table_; }
    QAction* menuAction(ReportCommand command) const;
    void runCommand(ReportCommand command);
    void showComments();
    void refresh();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitColumns();

    ReportScreen logic_;
    ReportGridModel model_;
    std::vector<QLabel*> headers_;
    QTableView* table_ = nullptr;
    QPlainTextEdit* text_ = nullptr; // a text report in place of the grid
    QPushButton* print_ = nullptr;
    std::vector<QAction*> menuActions_;
};

} // namespace kvl
