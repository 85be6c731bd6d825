/*
 * Finds a test's raw data and run table files beside its configuration file, reads them into the
 * TestRecord, and rewrites the raw data file to extract a span or rescale RPM values. Both edits
 * work from the header in memory and write with saveFileAtomically. They copy a new header into
 * the test only after the write succeeds. Problems come back as Notices entries together with a
 * false or empty result.
 */
#include "formats/test_files.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "formats/logger_layout.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace kvl {
namespace {

// A number of seconds or samples rounded halves upward; NaN counts as 0.
int64_t roundHalfUp(double value) {
    // NaN gives 0, and clamping to ±2^40 keeps the conversion to int64_t in range. Halves round
    // toward +infinity: 2.5 gives 3 and −2.5 gives −2.
    if (std::isnan(value)) return 0;
    constexpr double limit = static_cast<double>(int64_t{1} << 40);
    return static_cast<int64_t>(std::floor(std::clamp(value, -limit, limit) + 0.5));
}

} // namespace

std::string rawDataPath(const TestRecord& test) {
    // An unset testPath gives an empty path rather than a sibling of nothing.
    if (test.testPath.empty()) return {};
    return siblingPath(test.testPath, ".DAT").string();
}

std::string runTablePath(const TestRecord& test) {
    if (test.testPath.empty()) return {};
    return siblingPath(test.testPath, ".LAP").string();
}

RawData rawDataOf(const TestRecord& test) {
    return RawData(test.rawHeader, rawDataPath(test));
}

bool openRawHeader(TestRecord& test, Notices& notices, const std::string& path) {
    RawData data = RawData::open(path, test.testBaseName());
    append(notices, data.notices());
    test.rawHeader = data.header();
    return data.usable();
}

bool readRunTable(TestRecord& test, Notices& notices) {
    // The header is reread first because parseRunTable is handed test.rawHeader. Its result is not
    // checked, so the table is parsed with whatever header the read left.
    openRawHeader(test, notices, rawDataPath(test));
    std::string path = runTablePath(test);
    std::string bytes;
    if (path.empty() || !readFileBytes(path, bytes)) {
        notices.emplace_back("Lap File not found for:\n\n    " + path);
        return false;
    }
    RunTable table = parseRunTable(bytes, test.rawHeader, test.testBaseName(), notices);
    // The extremes belong to the test in memory, not to the file.
    table.shortestRun = test.runs.shortestRun;
    table.longestRun = test.runs.longestRun;
    test.runs = std::move(table);
    return true;
}

bool extractRawSpan(TestRecord& test, Notices& notices, const std::string& newPath, double begin,
                    double end, int mode) {
    // An unknown mode, or mode 1 without a target path, fails before anything is read and adds no
    // notice.
    if (mode < extract_mode::Seconds || mode > extract_mode::ReplaceOwn) return false;
    if (mode == extract_mode::ToNewFile && newPath.empty()) return false;
    const RawHeader& h = test.rawHeader;
    std::string sourcePath = rawDataPath(test);
    std::string source;
    // readFileBytes refuses a folder as well as a missing file.
    if (sourcePath.empty() || !readFileBytes(sourcePath, source)) {
        notices.emplace_back("Error reading from file " + test.testBaseName());
        return false;
    }
    if (mode == extract_mode::Seconds) {
        // Seconds become sample numbers at channel 1's rate. At 100 samples a second, 1.234 s to
        // 2.5 s becomes 123.4 to 250, then samples 123 to 250.
        double rate = channelRate(h, 1);
        begin *= rate;
        end *= rate;
    }
    RawHeader result;
    std::string out = extractSpan(h, source, roundHalfUp(begin), roundHalfUp(end), result);
    // An empty extraction writes nothing and keeps the header.
    if (out.empty()) return false;

    // The atomic save writes beside the target and renames, so the old file stays whole until
    // the new one is complete, on whatever file system the target lies.
    std::string target = mode == extract_mode::ToNewFile ? newPath : sourcePath;
    SaveResult saved = saveFileAtomically(target, out);
    if (!saved) {
        notices.emplace_back("Error writing to file " + target + "\n\n" + saved.errorText);
        return false;
    }
    // Mode 1 wrote another file, so the test's header must go on describing its own unchanged
    // file.
    if (mode != extract_mode::ToNewFile) test.rawHeader = result;
    return true;
}

std::string CheckANDModifyDAT(TestRecord& test, Notices& notices, const PulseSetup& newSetup) {
    std::string path = rawDataPath(test);
    if (!openRawHeader(test, notices, path)) return {};
    RawHeader& h = test.rawHeader;
    auto failure = [&](const std::string& description) {
        notices.emplace_back("Error in CheckANDModifyDAT Sub:  " + description);
        return std::string();
    };
    // Nothing to rescale: the file is not read at all.
    RawHeader probe = h;
    std::string none;
    if (rescaleRpmSamples(probe, none, newSetup).empty()) return {};

    std::string bytes;
    // When readFileBytes leaves errno at 0, EIO supplies the message text.
    if (!readFileBytes(path, bytes)) return failure(std::strerror(errno != 0 ? errno : EIO));
    if (bytes.size() < loggerLayout(h).headerSize) return failure("Input past end of file");
    RawHeader rescaled = h;
    std::string updated = rescaleRpmSamples(rescaled, bytes, newSetup);
    if (updated.empty()) return {};
    SaveResult saved = saveFileAtomically(path, bytes);
    if (!saved) return failure(saved.errorText);
    // The header in memory is replaced only after the save, so a failed write leaves it matching
    // the file on disk.
    h = rescaled;
    notices.emplace_back("Updated these data channels:\n\n    " + updated);
    return updated;
}

} // namespace kvl
