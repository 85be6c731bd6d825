#pragma once

#include "calc/histogram.hpp"
#include "calc/output_table.hpp"
#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

// What `kvl table` was asked for.
struct TableQuery {
    std::string path;
    OutputRequest request;
    std::vector<int> positions; // plot-type list positions, in the order given
    std::vector<int> codes;     // data types by calculated-quantity code
    std::string reportType;     // a report-type record name (part), report mode
    std::optional<HistogramSettings> histogram;
    bool csv = false;
    bool reportMode = false; // --report
};

// What to compute, shared by `kvl table` and `kvl report`: the x axis, run, data types, range,
// averaging, filtering, multipliers, report type and segments.
std::vector<Option> requestOptions(TableQuery& query);
inline constexpr const char* kRequestNotes =
    "Data types by plot-type list position (--data) or quantity code (--code): kvl codes\n"
    "lists the codes, kvl codes TEST.cfg the test's positions too. Segment times at\n"
    "--segments or the test's segment list.";
// The request options' checks across options, for `command`; the error or empty.
std::string checkRequest(TableQuery& query, const std::string& command);
// The data types the query names, from the test's plot-type list; the error when one names none.
std::string chooseDataTypes(Workspace& ws, TableQuery& query);

// The options of `kvl table`, parsed into `query`.
CommandSyntax tableSyntax(TableQuery& query);

// Parses the arguments of `kvl table`; false with `error` set when they are wrong.
bool parseTableArgs(const std::vector<std::string>& args, TableQuery& query, std::string& error);

// The table as JSON: columns (code, label, multiplier), x start and increment, rows of x and
// values; with a histogram its bands and chart.
std::string tableJson(const OutputTable& table, const std::optional<Histogram>& histogram);

// The table as comma-separated values: a line of labels, then one line per row. The command
// writes it in real units (no display multipliers).
std::string tableCsv(const OutputTable& table);

// `kvl table`: reads the test, computes the table and prints it; the exit status.
int runTableCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

} // namespace kvl
