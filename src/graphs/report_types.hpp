#pragma once
// The report-type records of "TEXT\REPTSPC": a name and four values each, up to 30 records,
// ended by a record containing "End".

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr std::size_t kReportTypeRecordLimit = 30;

struct ReportTypeRecord {
    std::string name;
    std::array<double, 4> values{};
};

std::vector<ReportTypeRecord> parseReportTypeRecords(std::string bytes);

// The records of the program folder's file; empty when it cannot be read.
std::optional<std::vector<ReportTypeRecord>> readReportTypeRecords(const Workspace& ws);

// The record whose name contains the report type's text (trimmed); none when no name does.
const ReportTypeRecord* findReportType(const std::vector<ReportTypeRecord>& records,
                                       std::string_view reportTypeText);

} // namespace kvl
