#pragma once
// Small computed tables to build reports from, in real units (multiplier 1).

#include "calc/output_table.hpp"

#include <string>
#include <vector>

namespace kvl::testing {

// An increment report: x = xStart + row × increment in `xUnit`, one column per heading.
inline OutputTable reportTable(const std::string& xUnit, double xStart, double increment,
                               std::vector<std::pair<std::string, std::vector<double>>> columns) {
    OutputTable t;
    t.code.push_back(0);
    t.label.push_back("x");
    t.unit.push_back(xUnit);
    t.multiplier.push_back(1);
    t.values.emplace_back();
    t.xStart = xStart;
    t.xIncrement = increment;
    for (auto& [heading, values] : columns) {
        t.code.push_back(1);
        t.label.push_back(heading);
        t.unit.emplace_back();
        t.multiplier.push_back(1);
        t.rowCount = static_cast<int>(values.size());
        t.values.push_back(std::move(values));
    }
    return t;
}

} // namespace kvl::testing
