/*
 * Shapes the output table for a request before any sample is read. It checks the test's raw data,
 * configuration and run-table files, resolves the requested run, builds the column list for the
 * request kind, gives each column its display multiplier, units and label, and reserves row
 * capacity. checkFiles runs before selectRun, so a run table the user agreed to create is written
 * before selectRun reads it. Every message to the user goes through the workspace's dialogs.
 * PREPMAKEOUT wraps the work so that a file-system failure becomes a message and an empty table
 * rather than an exception.
 */
#include "calc/output_table.hpp"
#include "library/test_reading.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "calc/quantity_list.hpp"
#include "calc/torque_power_units.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "processing/run_detection.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Fewer samples than this, counted in the raw data itself, makes checkFiles treat the file as
// empty.
constexpr int kMinimumSamples = 5;

// One planned column. Columns with fixedMultiplier keep the multiplier they were built with; the
// rest get theirs from displayMultipliers, using their exponent.
struct Column {
    int code = 0;
    std::string label;
    int exponent = 0;
    bool fixedMultiplier = false; // multiplier stays as set (0 for a source that is missing)
    double multiplier = 1;
};

// The channel-table row whose name matches, 0 when none does.
template <typename Match> int findRow(const TestRecord& test, Match match) {
    // Row 0 is never searched and unused rows are skipped. The matcher sees the data name and the
    // sensor calibration joined by a space, so a substring matcher can also hit the calibration
    // text.
    for (int row = 1; row <= kChannelRows; ++row) {
        const ChannelSpec& c = test.channels[static_cast<std::size_t>(row)];
        if (c.used != 0 && match(c.dataName + " " + c.sensorCalibration)) return row;
    }
    return 0;
}

Column channelColumn(const TestRecord& test, int row, int x12Code = 0) {
    // A missing channel still takes its column position, with multiplier 0. A found row k gets
    // code 1 - k, so row 3 becomes code -2, the same convention DataTypeChoice uses for channel
    // data.
    if (row == 0) return {x12Code, "", 0, true, 0};
    return {1 - row, test.channels[static_cast<std::size_t>(row)].dataName, 0, true, 1};
}

// The x axis's caption and units.
struct AxisName {
    const char* label;
    const char* unit;
};

// Any axis other than RPM and time is distance in feet, except on a Dyno graph, where Kph gives
// KPH and any other axis gives MPH.
AxisName xAxisName(const Workspace& ws, const OutputRequest& r) {
    const bool dyno = ws.appType == ApplicationType::Dyno;
    switch (r.xAxis) {
    case XAxis::Rpm:
        return {"Engine RPM", "RPM"};
    case XAxis::Time:
        return {"Time", "s"};
    default:
        if (dyno && r.kind == RequestKind::Graph)
            return r.xAxis == XAxis::Kph ? AxisName{"KPH", "km/h"} : AxisName{"MPH", "mph"};
        return {"Feet", "ft"};
    }
}

// The units of a column; the x column of a graph or report has those of its axis, whatever code it
// carries.
std::string unitOf(const Workspace& ws, const OutputRequest& r, std::size_t column, int code) {
    // Column 0 of FixedFive is the time column.
    if (column == 0 && r.kind == RequestKind::FixedFive) return "s";
    // Data columns, and the x column of every kind except Graph and Report, take their units from
    // the quantity code under the torque-output preference; a code with no quantity gets an empty
    // unit.
    if (column > 0 || (r.kind != RequestKind::Graph && r.kind != RequestKind::Report)) {
        const auto quantity = quantityCode(code, ws.appType, ws.preferences[pref::TorqueOutput]);
        return quantity ? quantity->unit : "";
    }
    return xAxisName(ws, r).unit;
}

// Graph and Report x codes: in Dyno, RPM and time both carry 1 and a Dyno graph's distance axis
// carries 2; outside Dyno, every axis except RPM carries 12.
int xCode(const Workspace& ws, const OutputRequest& r) {
    const bool dyno = ws.appType == ApplicationType::Dyno;
    switch (r.xAxis) {
    case XAxis::Rpm:
        return 1;
    case XAxis::Time:
        return dyno ? 1 : 12; // the time column carries the code its layouts always had
    default:
        return dyno && r.kind == RequestKind::Graph ? 2 : 12;
    }
}

// The fixed kinds return preset layouts. Graph and Report fall through to build an x column
// followed by one column per data type.
std::vector<Column> columnList(const Workspace& ws, const OutputRequest& r) {
    const TestRecord& test = ws.current;
    std::vector<Column> cols;
    // At most kMaxDataTypes entries of the request are used, whatever its length.
    const std::size_t types = std::min(r.dataTypes.size(), kMaxDataTypes);
    switch (r.kind) {
    case RequestKind::FixedFive:
        return {{12, "Time", 0, true, 1},
                {1, "Engine RPM", 0, true, 1},
                {1, "Engine RPM", 0, true, 1},
                {4, "Vehicle MPH", 0, true, 1},
                {5, "Accel Gs", 0, true, 1}};
    case RequestKind::SuspensionExport: {
        // The shock and steering columns follow in the order RF, LF, steering, RR, LR. A channel
        // that is not found still fills its slot as a zero-multiplier column.
        cols = {{12, "Feet", 0, true, 1}, {1, "Engine RPM", 0, true, 1}};
        auto begins = [](std::string_view prefix) {
            return [prefix](const std::string& name) { return name.starts_with(prefix); };
        };
        auto steering = [](const std::string& name) {
            return toUpper(name).find("STEERING") != std::string::npos;
        };
        cols.push_back(channelColumn(test, findRow(test, begins("RF Shock"))));
        cols.push_back(channelColumn(test, findRow(test, begins("LF Shock"))));
        cols.push_back(channelColumn(test, findRow(test, steering)));
        cols.push_back(channelColumn(test, findRow(test, begins("RR Shock"))));
        cols.push_back(channelColumn(test, findRow(test, begins("LR Shock"))));
        return cols;
    }
    case RequestKind::TrackMap: {
        cols = {{1, "Engine RPM", 0, true, 1}, {4, "Vehicle MPH", 0, true, 1}};
        // A row matches only when both "Accel" and the axis text appear somewhere in its name or
        // calibration.
        auto accel = [](std::string_view axis) {
            return [axis](const std::string& text) {
                return text.find("Accel") != std::string::npos &&
                       text.find(axis) != std::string::npos;
            };
        };
        cols.push_back(channelColumn(test, findRow(test, accel("L/R"))));
        cols.push_back(channelColumn(test, findRow(test, accel("F/B"))));
        return cols;
    }
    case RequestKind::LapSummary:
        cols = {{13, "Lap", 0, true, 1}, {15, "Lap Time", 0, true, 1}};
        // Each data type yields three columns, so 8 types give 2 + 24 = 26 columns.
        for (std::size_t i = 0; i < types; ++i)
            for (const char* suffix : {", avg", ", max", ", min"})
                cols.push_back(
                    {r.dataTypes[i].code, r.dataTypes[i].shortName + suffix, 0, true, 1});
        return cols;
    case RequestKind::SegmentTimes:
        return {{12, "Feet", 0, true, 1},
                {15, "Obs Time Dif", 0, true, 1},
                {15, "Obs Total Time", 0, true, 1},
                {15, "Corr Time Dif", 0, true, 1},
                {15, "Corr Total Time", 0, true, 1}};
    case RequestKind::Graph:
    case RequestKind::Report:
        break;
    }
    // The x column's multiplier is not fixed, so it takes part in displayMultipliers with exponent
    // 0.
    cols.push_back({xCode(ws, r), xAxisName(ws, r).label, 0, false, 1});
    static const char* const kAveragingWord[] = {", Avg", ", Max", ", Min"};
    for (std::size_t i = 0; i < types; ++i) {
        const DataTypeChoice& t = r.dataTypes[i];
        std::string label = t.shortName;
        if (r.kind == RequestKind::Report)
            label += kAveragingWord[std::clamp(r.averaging, 1, 3) - 1];
        cols.push_back({t.code, label, t.multiplierExponent, false, 1});
    }
    return cols;
}

// The three files of the test; false (told) when output cannot be made.
bool checkFiles(Workspace& ws) {
    TestRecord& test = ws.current;
    const std::string dat = rawDataPath(test);
    std::error_code ec;
    if (dat.empty() || !fs::is_regular_file(dat, ec)) {
        // With no raw-data path, the message shows the .DAT path beside the test file.
        const std::string shown = dat.empty() ? siblingPath(test.testPath, ".DAT").string() : dat;
        ws.dialogs.inform("File:\n\n    " + shown + "\nNot Found.  Results not available.");
        return false;
    }
    struct Companion {
        const char* word;
        std::string path;
    };
    // The configuration and run-table files are checked in turn. Each missing one is offered for
    // creation, with Yes as the default answer; answering No ends the preparation.
    for (const Companion& c :
         {Companion{"CFG", test.testPath}, Companion{"LAP", runTablePath(test)}}) {
        if (!c.path.empty() && fs::is_regular_file(c.path, ec)) continue;
        const std::string question =
            test.testBaseName() + "'s " + c.word + " File not found.  Should one be created for it";
        if (!ws.dialogs.askYesNo(question, "Can't Find All Required Files", Answer::Yes))
            return false;
        // The run table is rebuilt by reading the raw header and detecting runs with no typical
        // lap; the configuration file is written to the test's own path.
        if (std::string_view(c.word) == "LAP") {
            DetectOptions options;
            options.typicalLap = 0;
            if (!openRawHeader(test, ws.dialogs, dat)) return false;
            if (!determineRuns(test, ws.preferences, ws.appType, ws.dialogs, options).written)
                return false;
        } else {
            ws.dialogs.inform("Message #98");
            if (!writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) return false;
        }
    }
    // A missing or unreadable file holds no samples either, and the user is told so.
    const bool readable = openRawHeader(test, ws.dialogs, dat);
    // What the file holds, not what its header claims.
    int64_t samples = 0;
    const RawData data = rawDataOf(test);
    // First-generation data counts the samples of row 1. Second-generation data sums the counts of
    // every used row below kFirstTimerRow.
    if (readable && !test.rawHeader.secondGeneration) samples = data.sampleCount(1);
    for (int row = 1; readable && test.rawHeader.secondGeneration && row < kFirstTimerRow; ++row)
        if (test.channels[static_cast<std::size_t>(row)].used != 0)
            samples += data.sampleCount(row);
    if (samples < kMinimumSamples) {
        ws.dialogs.inform("File:\n\n    " + dat + "\nAppears to be empty.  Results not available.");
        return false;
    }
    return true;
}

// "All", or a run number within the run count (reduced and told when above it).
bool selectRun(Workspace& ws, OutputRequest& r, OutputTable& table) {
    // An empty text, "All" in any case, or "-999" selects all data with run number 0.
    const std::string text = trim(r.run);
    table.runNumber = 0;
    if (text.empty() || equalsNoCase(text, "All") || text == "-999") return true;
    const double asked = numberAtStart(text);
    // A leading number that is not finite or is below 1 also selects all data.
    if (!std::isfinite(asked) || asked < 1) return true;
    TestRecord& test = ws.current;
    if (!readRunTable(test, ws.dialogs)) return false;
    const int count = test.runs.runCount();
    // Capping at 1e6 keeps the conversion to int in range.
    int run = static_cast<int>(std::min<double>(asked, 1e6));
    // Asking for 12 with 9 runs tells the user, sets run 9 and rewrites the request's run text to
    // "9".
    if (run > count) {
        ws.dialogs.inform(std::to_string(run) + " Lap # reduced to " + std::to_string(count) + ".");
        run = count;
        r.run = std::to_string(run);
    }
    table.runNumber = run;
    // A run table with no runs reduces any number to 0, and the call fails.
    return run >= 1;
}

// PREPMAKEOUT's work; file system failures are thrown to it.
bool prepare(Workspace& ws, OutputRequest& request, OutputTable& table) {
    // Starts from an empty table, because the loops below append to its vectors.
    table = OutputTable{};
    const bool needsTypes = request.kind == RequestKind::Graph ||
                            request.kind == RequestKind::Report ||
                            request.kind == RequestKind::LapSummary;
    // A graph with no data types still draws an axis; a report or lap summary without them cannot
    // be made.
    if (needsTypes && request.dataTypes.empty() && request.kind != RequestKind::Graph) {
        ws.dialogs.inform("PLOTCOUNTER% = 0 ");
        return false;
    }
    if (!checkFiles(ws) || !selectRun(ws, request, table)) return false;

    std::vector<Column> cols = columnList(ws, request);
    // The summary choice "-999" sets every multiplier to 1, the same as multipliersOff.
    const bool summary = trim(request.run) == "-999";
    std::vector<int> exponents;
    std::vector<std::size_t> free;
    // free records which columns the multipliers belong to, so m[k] returns to column free[k].
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (!cols[i].fixedMultiplier) {
            exponents.push_back(cols[i].exponent);
            free.push_back(i);
        }
    std::vector<double> m = displayMultipliers(exponents, request.multipliersOff || summary);
    for (std::size_t k = 0; k < free.size(); ++k)
        cols[free[k]].multiplier = m[k];

    const int units = ws.preferences[pref::TorqueOutput];
    for (const Column& c : cols) {
        // The column's own index is the code count before its push.
        table.unit.push_back(unitOf(ws, request, table.code.size(), c.code));
        table.code.push_back(c.code);
        table.label.push_back(unitsLabel(c.label, units));
        table.multiplier.push_back(c.multiplier);
    }
    const bool noTypes = table.columnCount() <= 1;
    // Reports and the other tables keep the cap whatever they ask.
    const bool uncapped = request.everySample && request.kind == RequestKind::Graph;
    table.maxRows =
        uncapped ? std::numeric_limits<int>::max() : maxRowsFor(noTypes ? 1 : table.columnCount());
    // The empty request gets a blank second column and a fixed 51 rows.
    if (noTypes) {
        // An empty request still draws an axis: two columns of 51 rows.
        table.code.push_back(0);
        table.label.emplace_back();
        table.unit.emplace_back();
        table.multiplier.push_back(1);
        table.rowCount = 51;
    }
    // The rows are filled later; claim the capacity now so a table too large for the memory
    // left is made smaller here, not lost half-way through a computation.
    for (;;) {
        try {
            // At least two value columns are made, matching the blank column added for an empty
            // request.
            table.values.assign(cols.size() < 2 ? 2 : cols.size(), {});
            if (!uncapped)
                for (auto& column : table.values)
                    column.reserve(static_cast<std::size_t>(table.maxRows));
            break;
        } catch (const std::bad_alloc&) {
            table.values.clear();
            // Each failed allocation lowers the cap by 2% (15000 becomes 14700). The loop stops
            // when integer rounding brings the cap below 1.
            table.maxRows = table.maxRows * 98 / 100;
            if (table.maxRows < 1) {
                ws.dialogs.inform("PREPMAKEOUTEr:  7  Out of memory");
                return false;
            }
        }
    }
    // Both columns of the empty request read 0 in all 51 rows.
    if (noTypes)
        for (auto& column : table.values)
            column.assign(51, 0.0);
    return true;
}

} // namespace

double mainScreenIncrement(bool dyno, int choice) {
    static constexpr double kSeconds[] = {0.1, 0.2, 0.3, 0.4, 0.5};
    static constexpr double kRpm[] = {100, 200, 250, 400, 500};
    // Out-of-range choices are clamped to 0–4: choice 7 gives 0.5 s, or 500 RPM in Dyno.
    const auto k = static_cast<std::size_t>(std::clamp(choice, 0, 4));
    return dyno ? kRpm[k] : kSeconds[k];
}

int maxRowsFor(int columns) {
    if (columns <= 1) return 20000;
    // Example: 3 columns give 20000 rows, 2 columns give 30000, and 1 column gives 20000.
    return std::min(30000, 60000 / columns);
}

std::vector<double> displayMultipliers(const std::vector<int>& exponents, bool off) {
    std::vector<double> m(exponents.size(), 1.0);
    if (off || m.empty()) return m;
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = std::pow(10.0, std::clamp(exponents[i], -30, 30));
    // When any column already reads 1, the multipliers stay as computed.
    if (std::find(m.begin(), m.end(), 1.0) != m.end()) return m;
    const auto [low, high] = std::minmax_element(m.begin(), m.end());
    // Exponents {2, 3} give {100, 1000}; both are above 1, so dividing by 100 gives {1, 10}.
    // Exponents {-3, -1} divide by 0.1 to give {0.01, 1}. For {-2, 1}, 0.01 and 10 straddle 1, so
    // they stay unchanged.
    const double by = *low > 1 ? *low : *high < 1 ? *high : 1;
    for (double& v : m)
        v = std::round(v / by * 1e9) / 1e9; // powers of ten stay exact
    return m;
}

// Only file-system errors are caught here; other exceptions pass to the caller.
bool PREPMAKEOUT(Workspace& ws, OutputRequest& request, OutputTable& table) {
    // A file system that fails under us (a folder gone, a file in use) is told, not thrown.
    try {
        return prepare(ws, request, table);
    } catch (const fs::filesystem_error& e) {
        ws.dialogs.inform("PREPMAKEOUTEr:  " + std::to_string(e.code().value()) + "  " +
                          e.code().message());
    }
    // On a file-system error the table is emptied again, so the caller never gets a half-shaped
    // table.
    table = OutputTable{};
    return false;
}

} // namespace kvl
