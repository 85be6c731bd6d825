/*
 * Stores a report grid column by column: each column holds a map of texts by row and a list of
 * runs of numbers. A cell reads as its text when one is set; otherwise it reads as its run's
 * number, formatted on the spot, with the run's mark added inside the marked rows. Writers grow
 * the grid through resize, which never shrinks it. cell and appendCell look each cell up afresh,
 * while RowReader walks rows in ascending order, keeping per-column text iterators and a cached
 * run with the span of rows it stays valid for. Time columns use the clock form, which adds
 * minutes and hours only once the seconds reach 60.
 */
#include "reports/report_grid.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvl {

namespace {

const NumberFormat kClockSeconds("00.00");

} // namespace

char* writeClockText(char* at, double seconds) {
    // Whole hundredths first, so 59.999 rounds into the next minute rather than to "60.00".
    const double hundredths = std::round(seconds * 100);
    // Times under a minute skip to the plain form at the end. NaN fails both this test and the
    // next, so it yields nothing.
    if (!(hundredths < 6000)) {
        // Beyond this the minutes would not fit the room a cell is given.
        if (!(hundredths < 5e20)) return nullptr;
        const auto minutes = static_cast<long long>(std::floor(hundredths / 6000));
        auto whole = [&at](long long n) {
            at = std::to_chars(at, at + 20, n).ptr;
            *at++ = ':';
        };
        // For 3725 s, 372500 hundredths give 62 minutes, written as "1:" then "2:" with no zero
        // padding, and 5.00 seconds remain, giving 1:2:05.00. For 75.25 s the result is 1:15.25.
        if (minutes >= 60) whole(minutes / 60);
        whole(minutes < 60 ? minutes : minutes % 60);
        // Whole hundredths below 6000: never near a rounding tie.
        return kClockSeconds.writeScaled(at,
                                         (hundredths - static_cast<double>(minutes) * 6000) / 100);
    }
    // Negative times also land here, and whatever writeScaled returns, null included, goes back to
    // the caller.
    return kClockSeconds.writeScaled(at, hundredths / 100);
}

void appendClockText(std::string& out, double seconds) {
    std::array<char, NumberFormat::kScaledRoom> text;
    if (const char* end = writeClockText(text.data(), seconds))
        out.append(text.data(), static_cast<std::size_t>(end - text.data()));
    else
        // A large negative time, or none at all.
        kClockSeconds.append(out, std::round(seconds * 100) / 100);
}

std::string clockText(double seconds) {
    std::string out;
    appendClockText(out, seconds);
    return out;
}

char* CellFormat::writeScaled(char* at, double value) const {
    return clock_ ? writeClockText(at, value) : number_.writeScaled(at, value);
}

void CellFormat::append(std::string& out, double value) const {
    if (clock_)
        appendClockText(out, value);
    else
        number_.append(out, value);
}

ReportGrid ReportGrid::fromCells(std::vector<std::vector<std::string>> rows) {
    ReportGrid grid;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // resize only grows, so the column count ends as that of the widest row, and shorter rows
        // read blank beyond their end. Empty strings are never stored, so they read blank and
        // hasText is false for them.
        grid.resize(static_cast<int>(r) + 1, static_cast<int>(rows[r].size()));
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty())
                grid.setText(static_cast<int>(r), static_cast<int>(c), std::move(rows[r][c]));
    }
    return grid;
}

void ReportGrid::resize(int rows, int columns) {
    // Rows need no storage of their own, because texts live in maps keyed by row and numbers live
    // in runs.
    rows_ = std::max(rows_, rows);
    columns_ = std::max(columns_, columns);
    numbers_.resize(static_cast<std::size_t>(columns_));
    texts_.resize(static_cast<std::size_t>(columns_));
}

void ReportGrid::setText(int row, int column, std::string text) {
    resize(row + 1, column + 1);
    texts_[static_cast<std::size_t>(column)][row] = std::move(text);
}

void ReportGrid::setNumbers(int column, Numbers numbers) {
    resize(numbers.firstRow + static_cast<int>(numbers.values.size()), column + 1);
    // Runs are appended. numbersAt answers with the first run holding a row, so where runs
    // overlap, the one added earlier is read.
    numbers_[static_cast<std::size_t>(column)].push_back(std::move(numbers));
}

const ReportGrid::Numbers* ReportGrid::numbersAt(int row, int column) const {
    if (column < 0 || column >= columns_) return nullptr;
    for (const Numbers& n : numbers_[static_cast<std::size_t>(column)])
        if (row >= n.firstRow && row - n.firstRow < static_cast<int>(n.values.size())) return &n;
    return nullptr;
}

const std::string* ReportGrid::textAt(int row, int column) const {
    if (column < 0 || column >= columns_) return nullptr;
    const auto& texts = texts_[static_cast<std::size_t>(column)];
    const auto t = texts.find(row);
    return t == texts.end() ? nullptr : &t->second;
}

double ReportGrid::number(int row, int column) const {
    const Numbers* n = numbersAt(row, column);
    return n ? n->values[static_cast<std::size_t>(row - n->firstRow)] : std::nan("");
}

void ReportGrid::copyColumn(const ReportGrid& from, int fromColumn, int fromRow, int count,
                            int column, int row) {
    // The grid is grown first, so the target rows exist even where the source rows fall outside
    // `from` and read blank.
    resize(row + count, column + 1);
    // Runs of numbers keep their format and marks; texts are few.
    Numbers run;
    auto flush = [&] {
        if (!run.values.empty()) setNumbers(column, std::move(run));
        run = {};
    };
    const Numbers* source = nullptr;
    for (int i = 0; i < count; ++i) {
        const int r = fromRow + i;
        if (r < 0 || r >= from.rowCount()) {
            flush();
            source = nullptr;
            continue;
        }
        if (from.hasText(r, fromColumn)) setText(row + i, column, from.cell(r, fromColumn));
        const Numbers* n = from.numbersAt(r, fromColumn);
        // Consecutive rows drawn from the same source run form one target run. A change of source
        // run, or a row with no run, closes the current run.
        if (n != source) {
            flush();
            source = n;
            if (n) {
                run.firstRow = row + i;
                run.format = n->format;
                run.mark = n->mark;
                // The marked span moves by the same offset as the row: copying source row 2 to row
                // 10 maps a mark on source row 3 to row 11.
                run.markedFrom = n->markedFrom - r + row + i;
                run.markedTo = n->markedTo - r + row + i;
            }
        }
        if (n) run.values.push_back(n->values[static_cast<std::size_t>(r - n->firstRow)]);
    }
    flush();
}

std::string ReportGrid::cell(int row, int column) const {
    std::string out;
    appendCell(out, row, column);
    return out;
}

void ReportGrid::appendCell(std::string& out, int row, int column) const {
    // A text wins over any number under it, and a NaN number reads blank.
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    if (const std::string* text = textAt(row, column)) {
        out += *text;
        return;
    }
    const Numbers* n = numbersAt(row, column);
    if (!n) return;
    const double v = n->values[static_cast<std::size_t>(row - n->firstRow)];
    if (std::isnan(v)) return;
    n->format.append(out, v);
    if (row >= n->markedFrom && row <= n->markedTo) out += n->mark;
}

ReportGrid::RowReader::RowReader(const ReportGrid& grid, int firstRow)
    : grid_(grid), row_(firstRow) {
    // Each column's text iterator starts at the first text on or after firstRow.
    for (const auto& texts : grid.texts_)
        columns_.push_back({texts.lower_bound(firstRow), texts.end()});
}

ReportGrid::RowReader::Column& ReportGrid::RowReader::moveTo(int column) {
    Column& at = columns_[static_cast<std::size_t>(column)];
    // Rows only move forward, so each text behind the current row is passed once and never looked
    // at again.
    while (at.text != at.textsEnd && at.text->first < row_)
        ++at.text;
    // numbersFrom..numbersTo is the span in which the cached run still answers. The initial 0..-1
    // span is empty, which forces a lookup on first use.
    if (row_ < at.numbersFrom || row_ > at.numbersTo) {
        // The first run that holds the row answers until a run ends or an earlier one begins.
        at.numbers = grid_.numbersAt(row_, column);
        at.numbersFrom = row_;
        at.numbersTo = grid_.rows_;
        for (const Numbers& n : grid_.numbers_[static_cast<std::size_t>(column)]) {
            const int last = n.firstRow + static_cast<int>(n.values.size()) - 1;
            // With run A on rows 1–100 and run B on rows 50–200, row 10 caches A until 49. Row 50
            // still reads A, until 100, and row 101 reads B, until 200.
            if (n.firstRow > row_) at.numbersTo = std::min(at.numbersTo, n.firstRow - 1);
            if (last >= row_) at.numbersTo = std::min(at.numbersTo, last);
        }
    }
    return at;
}

bool ReportGrid::RowReader::appendCell(std::string& out, int column) {
    if (row_ < 0 || row_ >= grid_.rows_ || column < 0 || column >= grid_.columns_) return false;
    const Column& at = moveTo(column);
    if (at.text != at.textsEnd && at.text->first == row_) {
        out += at.text->second;
        return true;
    }
    const Numbers* n = at.numbers;
    if (!n) return false;
    const double v = n->values[static_cast<std::size_t>(row_ - n->firstRow)];
    if (std::isnan(v)) return false;
    n->format.append(out, v);
    // A plain number returns false, so the caller knows it holds only the number's characters.
    if (row_ < n->markedFrom || row_ > n->markedTo) return false;
    out += n->mark;
    return true;
}

char* ReportGrid::RowReader::writeNumber(char* out, int column) {
    // A blank cell writes nothing and returns `out` unchanged, so the caller's pointer stays where
    // it was.
    if (row_ < 0 || row_ >= grid_.rows_ || column < 0 || column >= grid_.columns_) return out;
    const Column& at = moveTo(column);
    // Null sends the caller to appendCell, for a text or, below, for a marked number whose mark
    // writeScaled cannot write.
    if (at.text != at.textsEnd && at.text->first == row_) return nullptr;
    const Numbers* n = at.numbers;
    if (!n) return out;
    const double v = n->values[static_cast<std::size_t>(row_ - n->firstRow)];
    if (std::isnan(v)) return out;
    if (row_ >= n->markedFrom && row_ <= n->markedTo) return nullptr;
    return n->format.writeScaled(out, v);
}

} // namespace kvl
