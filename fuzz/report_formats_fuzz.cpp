// A saved report format and the report-type records "TEXT\REPTSPC", split from one input at
// fuzz::kFileSeparator. A format read writes back, and reading that gives the same text again.

#include "fuzz_support.hpp"
#include "graphs/report_formats.hpp"
#include "graphs/report_types.hpp"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    fuzz::FuzzWorkspace f;
    fuzz::SplitInput files = fuzz::splitInput(fuzz::asText(data, size));
    fuzz::writeFile(reportFormatsFolder(f.ws) / "FUZZ", files.first);
    std::error_code ec;
    if (files.hasSecond)
        fuzz::writeProgramFile(f.ws, "TEXT\\REPTSPC", files.second);
    else
        std::filesystem::remove(f.ws.programFile("TEXT\\REPTSPC"), ec);

    ReportSettings settings;
    (void)readReportFormat(f.ws, "FUZZ", settings);
    const std::string written = reportFormatText(settings);
    ReportSettings reread;
    parseReportFormat(written, reread);
    if (reportFormatText(reread) != written) std::abort();

    if (auto records = readReportTypeRecords(f.ws)) (void)findReportType(*records, "Quarter");
    return 0;
}
