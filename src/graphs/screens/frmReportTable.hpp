#pragma once

#include "calc/output_table.hpp"

#include <QDialog>

#include <string>

namespace kvl {

// A computed report as a plain read-only table: the x column and each data type under its
// heading, in real units. It stands in for the report screen.
class frmReportTable : public QDialog {
    Q_OBJECT
  public:
    frmReportTable(const OutputTable& table, const std::string& title, QWidget* parent = nullptr);
};

} // namespace kvl
