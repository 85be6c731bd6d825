#pragma once
// A report as the Report Screen's grid shows it and the printout prints it: row 0 holds the
// headings, column 0 the x column, every cell a text. Numbers are kept as numbers and formatted
// when a cell is read, so a report of every sample costs a double per cell, not a string.

#include "base/text.hpp"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

// The four text blocks above a report's grid; the lines of a block are separated by "\n".
using ReportHeaderBlocks = std::array<std::string, 4>;

// How a number of the grid reads: a digit-placeholder pattern ("#######.00"), or the clock form
// of a time column (45.50, 1:15.25, 1:2:05.00).
class CellFormat {
  public:
    CellFormat(std::string_view pattern = "#######.00", bool clock = false)
        : number_(pattern), clock_(clock) {}
    void append(std::string& out, double value) const;
    // As NumberFormat::writeScaled.
    char* writeScaled(char* at, double value) const;
    std::string text(double value) const {
        std::string out;
        append(out, value);
        return out;
    }

  private:
    NumberFormat number_;
    bool clock_;
};

// Seconds as minutes and hours only where needed: 45.50, 1:15.25, 1:2:05.00.
void appendClockText(std::string& out, double seconds);
// As NumberFormat::writeScaled: nothing for a large negative time or a time too large to fit.
char* writeClockText(char* at, double seconds);
std::string clockText(double seconds);

class ReportGrid {
  public:
    ReportGrid() = default;
    // A grid of the given texts, [row][column]; short rows read as blank cells.
    static ReportGrid fromCells(std::vector<std::vector<std::string>> rows);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // Blank outside the grid.
    std::string cell(int row, int column) const;
    // Appends the cell's text to `out`: a long export makes no string per cell.
    void appendCell(std::string& out, int row, int column) const;

    // Grows the grid to at least this size.
    void resize(int rows, int columns);
    // A text cell; it hides any number under it.
    void setText(int row, int column, std::string text);
    // Numbers of a column from `firstRow` down, formatted on reading; NaN reads blank. Rows from
    // `markedFrom` to `markedTo` (inclusive) read with `mark` after the number.
    struct Numbers {
        int firstRow = 1;
        std::vector<double> values;
        CellFormat format;
        std::string mark;
        int markedFrom = 0, markedTo = -1;
    };
    void setNumbers(int column, Numbers numbers);
    void setNumbers(int column, int firstRow, std::vector<double> values, CellFormat format = {}) {
        Numbers n;
        n.firstRow = firstRow;
        n.values = std::move(values);
        n.format = std::move(format);
        setNumbers(column, std::move(n));
    }
    // The number a cell was built from, even when a text (" Pk") replaced its reading; NaN when
    // it holds none.
    double number(int row, int column) const;
    bool hasText(int row, int column) const { return textAt(row, column) != nullptr; }
    // Copies `count` cells of a column of `from`, numbers as numbers and texts as texts.
    void copyColumn(const ReportGrid& from, int fromColumn, int fromRow, int count, int column,
                    int row);

    // An averaging report (its range label contains "Aver"): the printout's first column is wider.
    bool averaging = false;

    // Reads the rows in order from `firstRow`, every column carrying on from where the last row
    // left it, so a reading of every cell looks none of them up.
    class RowReader {
      public:
        explicit RowReader(const ReportGrid& grid, int firstRow = 0);
        int row() const { return row_; }
        void nextRow() { ++row_; }
        // Appends the cell of the current row as appendCell does; true when it was a text or
        // carried a mark, the only cells that can hold more than a number's characters.
        bool appendCell(std::string& out, int column);
        // Writes the cell of the current row at `at`, which has room for
        // NumberFormat::kScaledRoom characters, when it is blank or a plain number that
        // NumberFormat::writeScaled writes; returns its end, or nothing when only appendCell reads
        // it.
        char* writeNumber(char* at, int column);

      private:
        struct Column {
            std::map<int, std::string>::const_iterator text, textsEnd;
            const Numbers* numbers = nullptr;
            // The rows from which `numbers` no longer answers.
            int numbersFrom = 0, numbersTo = -1;
        };
        // The column's run of numbers for the current row, after its texts.
        Column& moveTo(int column);

        const ReportGrid& grid_;
        std::vector<Column> columns_;
        int row_ = 0;
    };

  private:
    const Numbers* numbersAt(int row, int column) const;
    const std::string* textAt(int row, int column) const;

    int rows_ = 0, columns_ = 0;
    // Per column: its texts by row (headings and marked cells, few in a long column) and its runs
    // of numbers.
    std::vector<std::map<int, std::string>> texts_;
    std::vector<std::vector<Numbers>> numbers_;
};

} // namespace kvl
