/*
 * Reads a test's configuration and the header of its raw data file. When the header cannot be
 * opened, it works out which filesystem condition explains it: missing, a folder, unreadable,
 * empty, shorter than the header, or otherwise damaged.
 */
#include "cli/read_test.hpp"

#include "base/paths.hpp"
#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"

#include <filesystem>
#include <ostream>

namespace kvl {

std::string rawDataProblem(const TestRecord& test) {
    const std::string path = rawDataPath(test);
    // With no raw data path known, the messages name the .DAT file beside the test.
    const std::string shown = path.empty() ? siblingPath(test.testPath, ".DAT").string() : path;
    std::error_code ec;
    const auto status = std::filesystem::status(shown, ec);
    if (!std::filesystem::exists(status)) return "the raw data file " + shown + " is missing";
    if (std::filesystem::is_directory(status)) return "the raw data file " + shown + " is a folder";
    const auto size = std::filesystem::file_size(shown, ec);
    if (ec) return "the raw data file " + shown + " cannot be read";
    if (size == 0) return "the raw data file " + shown + " is empty";
    const std::size_t header = loggerLayout(test.rawHeader).headerSize;
    if (size < header)
        return "the raw data file " + shown + " holds " + std::to_string(size) +
               " bytes, less than its " + std::to_string(header) + "-byte header";
    // Reached only when the file exists, can be sized and is at least a header long.
    return "the raw data file " + shown + " is damaged";
}

TestFiles readTestAndHeader(Workspace& ws, const std::string& command, const std::string& path,
                            std::ostream& err, ConfigReadResult* read) {
    const ConfigReadResult result = readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path);
    if (read) *read = result;
    if (!result.ok()) {
        err << "kvl " << command << ": could not read the test " << path << "\n";
        return TestFiles::Unreadable;
    }
    // The raw header is opened only after the test reads, since its path comes from the test just
    // read.
    if (openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current))) return TestFiles::Ready;
    err << "kvl " << command << ": " << rawDataProblem(ws.current) << "\n";
    return TestFiles::NoRawData;
}

} // namespace kvl
