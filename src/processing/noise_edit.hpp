#pragma once
// Editing out noise spikes and drops of the RPM and analog rows of a raw data file.

#include "formats/application_type.hpp"
#include "formats/test_record.hpp"
#include "library/workspace.hpp"
#include "platform/user_dialogs.hpp"
#include "processing/despike.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct SpikeRow {
    int row = 0;
    bool analog = false;
    int spikes = 0;
};

struct SpikeReport {
    std::vector<SpikeRow> rows; // rows with spikes, in the order examined
    bool fileRead = true;
    bool written = false; // the file was rewritten
    int total() const;
};

// Examines the engine row, frequency rows 2 to 4 and each analog row (not switches, timers,
// the first-generation beacon row or "Head Ther" sensors) of the test's raw data file; with
// `edit`, the spikes are replaced and the file rewritten (through a temporary file) when any was
// found. `progress` receives the captions ("Checking Engine RPM", ...).
SpikeReport findNoiseSpikes(const TestRecord& test, bool edit,
                            const std::function<void(const std::string&)>& progress = {});

// " Noise spikes found in " lines per row, or "No noise spikes found.".
std::string spikeReportText(const SpikeReport& report);

// The menu command: the warning, then the edit and its report; nothing when the user said No.
std::optional<SpikeReport> editNoiseSpikes(const TestRecord& test, UserDialogs& dialogs);

// After a download: the check without changes and, when spikes were found, the question whether
// to edit them now. True when they were edited.
bool checkNoiseAfterDownload(const TestRecord& test, UserDialogs& dialogs);

// Section keeping: the test is saved, its raw data file cut to the span `beginSeconds` …
// `endSeconds` (replacing the file), its runs redetermined and the test read back. False when a
// step failed (each failure has been reported).
bool keepSection(Workspace& ws, double beginSeconds, double endSeconds);

} // namespace kvl
