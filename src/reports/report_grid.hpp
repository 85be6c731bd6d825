#pragma once
// A report as the Report Screen's grid shows it and the printout prints it: row 0 holds the
// headings, column 0 the x column, every cell a text.

#include <array>
#include <string>
#include <vector>

namespace kvl {

// The four text blocks above a report's grid; the lines of a block are separated by "\n".
using ReportHeaderBlocks = std::array<std::string, 4>;

class ReportGrid {
  public:
    ReportGrid() = default;
    // A grid of the given texts, [row][column]; short rows read as blank cells.
    static ReportGrid fromCells(std::vector<std::vector<std::string>> rows);

    int rowCount() const { return static_cast<int>(cells_.size()); }
    int columnCount() const { return columns_; }
    // Blank outside the grid.
    std::string cell(int row, int column) const;

    // An averaging report (its range label contains "Aver"): the printout's first column is wider.
    bool averaging = false;

  private:
    std::vector<std::vector<std::string>> cells_;
    int columns_ = 0;
};

} // namespace kvl
