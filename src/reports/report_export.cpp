#include "reports/report_export.hpp"

#include "base/parallel.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace kvl {
namespace {

std::string csvQuoted(const std::string& text) {
    std::string q = "\"";
    for (char ch : text)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

// The CSV text of a run of rows, written without a stream or a string in between: a number's
// digits go straight into it.
class CsvPiece {
  public:
    void write(const ReportGrid& grid, int from, int to) {
        size_ = 0;
        const std::size_t rowRoom = static_cast<std::size_t>(grid.columnCount()) * kCellRoom + 1;
        reserve(static_cast<std::size_t>(to - from) * rowRoom);
        // The ends are kept here, not in the members: the other cores' pieces lie beside this one,
        // and a member written at every cell would bounce its cache line between them.
        char* at = data_.get();
        char* end = at + capacity_;
        auto room = [&](std::size_t more) {
            if (static_cast<std::size_t>(end - at) >= more) return;
            size_ = static_cast<std::size_t>(at - data_.get());
            reserve(more);
            at = data_.get() + size_;
            end = data_.get() + capacity_;
        };
        std::string cell;
        for (ReportGrid::RowReader reader(grid, from); reader.row() < to; reader.nextRow()) {
            for (int c = 0; c < grid.columnCount(); ++c) {
                room(kCellRoom);
                if (c) *at++ = ',';
                if (char* written = reader.writeNumber(at, c)) {
                    at = written;
                    continue;
                }
                cell.clear();
                // Only texts and marks can hold what needs quoting; numbers never do.
                if (reader.appendCell(cell, c) && cell.find_first_of(",\"\n") != std::string::npos)
                    cell = csvQuoted(cell);
                room(cell.size());
                at = std::copy(cell.begin(), cell.end(), at);
            }
            room(1);
            *at++ = '\n';
        }
        size_ = static_cast<std::size_t>(at - data_.get());
    }
    bool writeTo(std::ostream& out) const {
        return static_cast<bool>(out.write(data_.get(), static_cast<std::streamsize>(size_)));
    }

  private:
    static constexpr std::size_t kCellRoom = NumberFormat::kScaledRoom + 2;

    void reserve(std::size_t more) {
        if (capacity_ - size_ >= more) return;
        const std::size_t capacity = std::max(capacity_ * 2, size_ + more);
        // Left uninitialised: every byte up to size_ is written before it is read.
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        std::copy(data_.get(), data_.get() + size_, grown.get());
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

} // namespace

bool writeReportCsv(std::ostream& out, const ReportGrid& grid) {
    // Rows are written a piece at a time, one piece per core at once, and handed to the stream in
    // order: a long report's text is never held whole, and formatting, which costs far more than
    // writing, is shared out.
    constexpr int kPieceRows = 8192;
    const int pieceCount = (grid.rowCount() + kPieceRows - 1) / kPieceRows;
    std::vector<CsvPiece> pieces(static_cast<std::size_t>(coresFor(pieceCount)));
    const int parts = static_cast<int>(pieces.size());
    for (int first = 0; first < pieceCount; first += parts) {
        const int now = std::min(parts, pieceCount - first);
        runInParallel(now, [&](int part) {
            const int from = (first + part) * kPieceRows;
            pieces[static_cast<std::size_t>(part)].write(
                grid, from, std::min(from + kPieceRows, grid.rowCount()));
        });
        for (int part = 0; part < now; ++part)
            if (!pieces[static_cast<std::size_t>(part)].writeTo(out)) return false;
    }
    return static_cast<bool>(out.flush());
}

std::string reportHeaderText(const ReportHeaderBlocks& header) {
    std::string out;
    for (const std::string& block : header)
        if (!block.empty()) out += block + "\n\n";
    return out;
}

std::string reportText(const ReportHeaderBlocks& header, const ReportGrid& grid) {
    std::string out = reportHeaderText(header);
    std::vector<std::size_t> widths(static_cast<std::size_t>(grid.columnCount()), 0);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], grid.cell(r, c).size());
    for (int r = 0; r < grid.rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < grid.columnCount(); ++c) {
            const std::string cell = grid.cell(r, c);
            line += (c ? "  " : "") +
                    std::string(widths[static_cast<std::size_t>(c)] - cell.size(), ' ') + cell;
        }
        out += line + "\n";
    }
    return out;
}

} // namespace kvl
