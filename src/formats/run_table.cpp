/*
 * Reads and writes a test's run index: a first line with the run count, then one line per run with
 * its start and end times and, for each sample column, the run's first and last sample.
 * parseRunTable gets the column count and the block counts from the header through runColumns and
 * takeRecordingShape, reads at most kMaxRuns run lines, and warns about runs whose samples fall
 * outside their block. encodeRunTable builds the text and, as it goes, folds each run's length
 * into shortestRun and longestRun; writeRunTable saves that text. runCountOf reads only the count,
 * and renumberForSplit maps one run into a split-off test.
 */
#include "formats/run_table.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>

namespace kvl {
namespace {

// A number as the file writes it: sign position in front, one blank after.
std::string field(double value) {
    return signedText(value) + " ";
}

// Rounds half up, so 12.5 gives 13 and -2.5 gives -2, and pins values beyond the int32 range to
// its ends; NaN reads as 0, so no file text can make the cast overflow.
int32_t toSample(double value) {
    if (std::isnan(value)) return 0;
    double rounded = std::floor(value + 0.5);
    return static_cast<int32_t>(std::clamp<double>(rounded, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// NaN, zero and negatives give 0, and so does 0.4 after rounding, while 2.5 gives 3; the result is
// capped at INT_MAX before the cast.
int toCount(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    return static_cast<int>(
        std::min<double>(std::floor(value + 0.5), std::numeric_limits<int>::max()));
}

// The numbers of a line, commas and blanks alike separating them.
std::vector<double> numbersOf(const std::string& line) {
    // A run of separators counts as one, so "1,,2" gives two numbers with no 0 between them; each
    // token goes to numberAtStart.
    std::vector<double> numbers;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t start = line.find_first_not_of(", \t", i);
        if (start == std::string::npos) break;
        std::size_t stop = line.find_first_of(", \t", start);
        if (stop == std::string::npos) stop = line.size();
        numbers.push_back(numberAtStart(std::string_view(line).substr(start, stop - start)));
        i = stop;
    }
    return numbers;
}

// These error numbers mean the target path cannot be made at all; writeRunTable returns 1 for them
// and 3 for any other failure.
bool cannotCreate(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM ||
           error == EROFS || error == ENAMETOOLONG || error == EISDIR;
}

// The rates and block counts of the recording that go with its run index (see RunTable).
void takeRecordingShape(RunTable& table, const RawHeader& h) {
    // Without a run column per block there is one sample column, so there is one rate and one
    // count; with it, there is one entry per block. Negative point counts become 0, which turns
    // off parseRunTable's range check for that block.
    if (!loggerLayout(h).runColumnPerBlock) {
        table.channelRates = {channelRate(h, 1)};
        table.blockCounts = {std::max(h.v2.rpm.NumPts[0], 0)};
    } else {
        table.channelRates = {h.v1.FreqHz1, h.v1.FreqHz2, h.v1.FreqHz3};
        table.blockCounts = {std::max(h.v1.EngPts, 0), std::max(h.v1.AxlePts, 0),
                             std::max(h.v1.WheelPts, 0)};
    }
}

} // namespace

std::size_t runColumns(const RawHeader& h) {
    if (!loggerLayout(h).runColumnPerBlock) return 1;
    // With Channels clamped to 0..5, a damaged header cannot ask for more columns than that;
    // blockCounts has three entries, so columns past the third are parsed but never range-checked.
    return static_cast<std::size_t>(std::clamp<int>(h.v1.Channels, 0, 5));
}

RunTable parseRunTable(std::string_view bytes, const RawHeader& header, const std::string& testName,
                       Notices& notices) {
    RunTable table;
    takeRecordingShape(table, header);
    const std::size_t columns = runColumns(header);

    LineReader reader{std::string(bytes)};
    std::string line;
    double count = 0;
    // An empty file leaves count at 0 and gives an empty table.
    if (reader.next(line)) count = numberAtStart(line);
    int wanted = toCount(count);
    if (wanted > kMaxRuns) {
        notices.emplace_back("The run file of " + testName + " lists " + std::to_string(wanted) +
                                 " runs; only the first " + std::to_string(kMaxRuns) + " are read.",
                             std::string(), NoticeKind::Warning);
        wanted = kMaxRuns;
    }
    // The stated count only bounds the loop: a run exists only where the file has its line.
    while (table.runCount() < wanted && reader.next(line)) {
        std::vector<double> numbers = numbersOf(line);
        // Lines without numbers, such as blank ones, are skipped without using up a run.
        if (numbers.empty()) continue;
        // Pads the line to a start, an end and a begin/end pair per column: with 3 columns a line
        // needs 8 numbers, and one holding 5 reads the last three as 0. Extra numbers are ignored.
        numbers.resize(std::max(numbers.size(), 2 + 2 * columns), 0.0);
        RunSpan run;
        run.startTime = numbers[0];
        run.endTime = numbers[1];
        for (std::size_t c = 0; c < columns; ++c) {
            run.beginSample.push_back(toSample(numbers[2 + 2 * c]));
            run.endSample.push_back(toSample(numbers[3 + 2 * c]));
        }
        table.runs.push_back(std::move(run));
    }

    // A recording of unknown length (no raw data) cannot be checked against.
    std::vector<std::size_t> outside;
    for (std::size_t r = 0; r < table.runs.size(); ++r) {
        const RunSpan& run = table.runs[r];
        // First-generation columns count their samples after those of the blocks before them.
        int64_t before = 0;
        bool out = false;
        for (std::size_t c = 0; c < run.beginSample.size() && c < table.blockCounts.size(); ++c) {
            const int64_t held = table.blockCounts[c];
            // The subtraction happens in 64 bits, so a sample near INT32_MAX cannot wrap. With
            // block counts 1000, 500 and 200, an axle begin of 1001 becomes 1 inside its block,
            // while an end of 1501 becomes 501, past 500, and marks the run.
            const int64_t begin = run.beginSample[c] - before, end = run.endSample[c] - before;
            // A block of unknown length (count 0) never marks a run.
            if (held > 0 && (begin < 1 || end > held || end < begin)) out = true;
            before += held;
        }
        if (out) outside.push_back(r + 1);
    }
    if (!outside.empty()) {
        std::string list;
        // Only the first ten run numbers are listed, and a trailing ellipsis stands for the rest.
        for (std::size_t i = 0; i < outside.size() && i < 10; ++i)
            list += (i > 0 ? ", " : "") + std::to_string(outside[i]);
        if (outside.size() > 10) list += ", ...";
        notices.emplace_back(outside.size() == 1
                                 ? "Run " + list + " of " + testName +
                                       " lies outside its recording and has no samples to show."
                                 : "Runs " + list + " of " + testName +
                                       " lie outside its recording and have no samples to show.",
                             std::string(), NoticeKind::Warning);
    }
    return table;
}

std::string encodeRunTable(RunTable& table, int32_t sampleOffset) {
    std::string text = field(table.runCount()) + std::string(kCrLf);
    for (RunSpan& run : table.runs) {
        std::string line = field(run.startTime) + "," + field(run.endTime) + ",";
        double length = run.endTime - run.startTime;
        table.shortestRun = std::min(table.shortestRun, length);
        table.longestRun = std::max(table.longestRun, length);
        // The line already holds the original end time, so the text carries it while memory keeps
        // the length from here on; encoding the same table again would write the length as the end
        // time.
        run.endTime = length;
        // When the begin and end lists differ in length, only the pairs both hold are written.
        std::size_t columns = std::min(run.beginSample.size(), run.endSample.size());
        for (std::size_t c = 0; c < columns; ++c) {
            // The sum is formed in 64 bits, so the offset cannot wrap a sample near the int32
            // limits.
            line += field(static_cast<double>(int64_t{run.beginSample[c]} + sampleOffset)) + ",";
            line += field(static_cast<double>(int64_t{run.endSample[c]} + sampleOffset));
        }
        text += line + " " + std::string(kCrLf);
    }
    return text;
}

int writeRunTable(RunTable& table, const std::string& path, int32_t sampleOffset) {
    std::string text = encodeRunTable(table, sampleOffset);
    // The text is built first, so run lengths and extremes change in the table even when an empty
    // path makes this return 1 without writing.
    if (path.empty()) return 1;
    SaveResult saved = saveFileAtomically(path, text);
    if (saved) return 0;
    return cannotCreate(saved.errorNumber) ? 1 : 3;
}

int runCountOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened counts as 0 runs.
    if (!in) return 0;
    std::string first(64, '\0');
    in.read(first.data(), static_cast<std::streamsize>(first.size()));
    // Only the first 64 bytes are read, and gcount gives how many arrived, so a shorter file is
    // cut to what it holds before the line is ended at the first CR or LF.
    first.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    first = first.substr(0, first.find_first_of("\r\n"));
    return toCount(numberAtStart(first));
}

RunSpan renumberForSplit(const RunSpan& run, int32_t firstSample, int32_t spanLength, int columns) {
    RunSpan out;
    out.startTime = run.startTime;
    out.endTime = run.endTime;
    // Only column 0's samples are read; every output column is derived from them. With firstSample
    // 501, spanLength 200, begin 550, end 600 and 3 columns, the result is 50..100, 250..300 and
    // 450..500.
    int64_t begin = run.beginSample.empty() ? 0 : run.beginSample[0];
    int64_t end = run.endSample.empty() ? 0 : run.endSample[0];
    auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    for (int c = 0; c < columns; ++c) {
        // The offset is formed in 64 bits and the result is pinned to the int32 range by clamp32.
        int64_t offset = int64_t{c} * spanLength - firstSample + 1;
        out.beginSample.push_back(clamp32(begin + offset));
        out.endSample.push_back(clamp32(end + offset));
    }
    return out;
}

} // namespace kvl
