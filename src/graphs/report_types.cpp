/*
 * Reads the report-type records of the program folder's TEXT\REPTSPC file and finds one by the
 * text of a report type.
 */
#include "graphs/report_types.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

namespace kvl {

std::vector<ReportTypeRecord> parseReportTypeRecords(std::string bytes) {
    LineReader in(std::move(bytes));
    std::vector<ReportTypeRecord> records;
    ReportTypeRecord record;
    // Each record is a name line followed by four numbers, and a number that cannot be read is 0.
    // A name containing "End" ends the list.
    while (records.size() < kReportTypeRecordLimit && in.next(record.name)) {
        if (record.name.find("End") != std::string::npos) break;
        for (double& value : record.values)
            if (!in.nextNumber(value)) value = 0;
        records.push_back(record);
        // The record is reset so that the next record starts with zero values.
        record = {};
    }
    return records;
}

std::optional<std::vector<ReportTypeRecord>> readReportTypeRecords(const Workspace& ws) {
    std::string bytes;
    if (!readFileBytes(ws.programFile("TEXT\\REPTSPC").string(), bytes)) return std::nullopt;
    return parseReportTypeRecords(std::move(bytes));
}

const ReportTypeRecord* findReportType(const std::vector<ReportTypeRecord>& records,
                                       std::string_view reportTypeText) {
    std::string text = trim(reportTypeText);
    if (text.empty()) return nullptr;
    for (const ReportTypeRecord& record : records)
        if (record.name.find(text) != std::string::npos) return &record;
    return nullptr;
}

} // namespace kvl
