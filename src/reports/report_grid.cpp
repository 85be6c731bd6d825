#include "reports/report_grid.hpp"

#include <algorithm>

namespace kvl {

ReportGrid ReportGrid::fromCells(std::vector<std::vector<std::string>> rows) {
    ReportGrid grid;
    for (const auto& row : rows)
        grid.columns_ = std::max(grid.columns_, static_cast<int>(row.size()));
    grid.cells_ = std::move(rows);
    return grid;
}

std::string ReportGrid::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return {};
    const auto& cells = cells_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : std::string();
}

} // namespace kvl
