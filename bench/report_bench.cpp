// A report of every 0.01 s of an hour, eight data types (360,000 rows x 8 columns), timed against
// a plain write of its CSV bytes measured in the same run, so figures from different machines
// compare: opening it in the Report Screen's model (building the grid and reading the first and
// last screenful of cells) and exporting it as CSV to a file.

#include "fastest_run.hpp"
#include "reports/report_export.hpp"
#include "reports/report_single.hpp"
#include "reports/screens/frmReport.hpp"

#include <QApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace kvl {
namespace {

// With the xIncrement of 0.01 set in hourTable, 360000 rows span 3600 s.
constexpr int kRows = 360000;
// The second block of reads starts at rowCount() - kScreenRows, so the grid needs at least this
// many rows for both blocks to stay at or above row 0.
constexpr int kScreenRows = 50;

// Column 0 is the Time axis and holds an empty values vector; its rows come from xIncrement and
// rowCount. Columns 1 to 8 get codes 1 to 8. Each column pushes once onto code, label, unit,
// multiplier and values, so all five end with 9 entries.
OutputTable hourTable() {
    const char* headings[] = {"Engine RPM", "Vehicle MPH", "Corr HP",   "Corr Tq",
                              "Accel Gs",   "Air Temp",    "Fuel Flow", "Gear#"};
    OutputTable t;
    t.code.push_back(0);
    t.label.push_back("Time");
    t.unit.push_back("s");
    t.multiplier.push_back(1);
    t.values.emplace_back();
    t.xIncrement = 0.01;
    t.rowCount = kRows;
    // The fixed seed makes the table, and so the CSV size, identical on every run.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 1);
    for (int c = 0; c < 8; ++c) {
        t.code.push_back(c + 1);
        t.label.push_back(headings[c]);
        t.unit.emplace_back();
        t.multiplier.push_back(1);
        std::vector<double> v(kRows);
        // Column c swings between about 0 and 1000*(c+1), for example up to 8000 for the last
        // column. Its period is 2π/(0.0007*(c+1)) rows: for c = 0 that is about 8976 rows, about
        // 90 s. Unit Gaussian noise is added on top.
        for (int r = 0; r < kRows; ++r)
            v[static_cast<std::size_t>(r)] =
                (c + 1) * 500 * (1 + std::sin(r * 0.0007 * (c + 1))) + noise(random);
        t.values.push_back(std::move(v));
    }
    return t;
}

// Truncating means each timed repeat writes the whole file afresh instead of appending to the
// bytes of the previous repeat.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    using namespace kvl;
    QApplication app(argc, argv);
    const OutputTable table = hourTable();
    const SingleReportOptions options;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kvl-report.csv";
    // The CSV is built once, untimed, so the floor writes exactly the bytes the export produces.
    std::ostringstream csvText;
    writeReportCsv(csvText, buildSingleTestReport(table, options).grid);
    const std::string bytes = csvText.str();

    const double floor = fastest(9, [&] { writeFile(file, bytes); });
    const double open = fastest(5, [&] {
        // The report is built inside the timed work, so grid building counts towards opening.
        const SingleTestReport report = buildSingleTestReport(table, options);
        // model is declared after report, so it is destroyed first and never outlives the grid it
        // points to.
        ReportGridModel model;
        model.setGrid(&report.grid);
        std::size_t seen = 0;
        for (int r : {0, model.rowCount() - kScreenRows})
            for (int row = r; row < r + kScreenRows; ++row)
                for (int c = 0; c < model.columnCount(); ++c)
                    seen += static_cast<std::size_t>(
                        model.data(model.index(row, c), Qt::DisplayRole).toString().size());
        // Aborting when no text was read makes an empty grid fail loudly instead of timing as
        // nearly free.
        if (seen == 0) std::abort();
    });
    // Built outside the timing, so the export figure covers only writing the CSV.
    const SingleTestReport report = buildSingleTestReport(table, options);
    const double csv = fastest(9, [&] {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        writeReportCsv(out, report.grid);
    });
    // The temporary CSV is removed before printing.
    std::filesystem::remove(file);

    std::printf("report of %d rows x 8 columns, %.1f MB of CSV\n", kRows, bytes.size() / 1e6);
    std::printf("plain write of the CSV bytes      %8.3f s\n", floor);
    std::printf("opening it in the Report Screen   %8.3f s  ratio %6.2f\n", open, open / floor);
    std::printf("CSV export to a file              %8.3f s  ratio %6.2f\n", csv, csv / floor);
    return 0;
}
