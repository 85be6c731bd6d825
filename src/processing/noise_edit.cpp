/*
 * Finds, and can remove, noise spikes in the RPM and analog rows of a test's raw data file.
 * findNoiseSpikes reads each eligible row, runs despikeSamples on it and records the spike count
 * per row. When editing, it writes the corrected samples into an in-memory copy of the file and
 * saves that copy atomically. spikeReportText turns a report into user text, and editNoiseSpikes
 * and checkNoiseAfterDownload wrap the search in dialogs. keepSection saves the test, cuts its raw
 * file to a time span, redetermines the runs and reads everything back.
 */
#include "processing/noise_edit.hpp"
#include "library/test_reading.hpp"
#include "platform/show_notices.hpp"

#include "base/file_save.hpp"
#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "processing/despike.hpp"
#include "processing/run_detection.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace kvl {

int SpikeReport::total() const {
    int t = 0;
    for (const SpikeRow& r : rows)
        t += r.spikes;
    return t;
}

SpikeReport findNoiseSpikes(const TestRecord& test, bool edit,
                            const std::function<void(const std::string&)>& progress) {
    SpikeReport report;
    const RawHeader& h = test.rawHeader;
    const std::string path = rawDataPath(test);
    // Samples are read through rawDataOf; the file's raw bytes are loaded separately, and only
    // when editing, to be patched.
    const RawData data = rawDataOf(test);
    std::string bytes;
    if (edit) {
        std::ifstream in(path, std::ios::binary);
        // If the file cannot be opened, the report has no rows and written stays false.
        if (!in) {
            report.fileRead = false;
            return report;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Rows without spikes are neither reported nor patched. A row with spikes is written back into
    // bytes at its own position.
    auto examine = [&](int row, bool analog, const std::string& caption) {
        if (progress) progress(caption);
        std::vector<int16_t> samples = data.samples(row, 0, data.sampleCount(row));
        if (samples.empty()) return;
        const int spikes = despikeSamples(samples, analog);
        if (spikes == 0) return;
        report.rows.push_back({row, analog, spikes});
        if (edit) putSamples(h, bytes, row, 0, samples);
    };
    // The engine row is always examined, with the frequency limits.
    examine(1, false, "Checking Engine RPM");
    for (int row = 2; row <= 4; ++row) {
        if (isLapBeaconRow(h, row)) continue; // marks, not a signal
        const RowSlot slot = rowSlot(h, row);
        // Rows 2–4 are examined as frequency rows only when they sit in a Block or Rpm slot.
        if (slot.group != SlotGroup::Block && slot.group != SlotGroup::Rpm) continue;
        examine(row, false, "Checking Channel " + std::to_string(row));
    }
    for (int row = 2; row < kFirstTimerRow; ++row) {
        const ChannelSpec& spec = test.channels[static_cast<std::size_t>(row)];
        // Analog rows must be in an Analog slot, be in use, be of kind Analog, and not be a "Head
        // Ther" sensor.
        if (rowSlot(h, row).group != SlotGroup::Analog || spec.used == 0 ||
            spec.kind != static_cast<int>(ChannelKind::Analog) ||
            spec.sensorCalibration.find("Head Ther") != std::string::npos)
            continue;
        examine(row, true, "Checking Analog Channel");
    }
    // The file is rewritten only when editing found at least one spike; written reports whether
    // the save succeeded.
    if (edit && report.total() > 0)
        report.written = static_cast<bool>(saveFileAtomically(path, bytes).ok);
    return report;
}

std::string spikeReportText(const SpikeReport& report) {
    if (report.rows.empty()) return "No noise spikes found.";
    std::string text;
    for (const SpikeRow& r : report.rows) {
        if (!text.empty()) text += "\n";
        text += signedText(r.spikes) + " Noise spikes found in ";
        // Analog rows are named by channel number whatever their row, so row 1 reads "Engine RPM"
        // only as a frequency row.
        if (r.analog)
            text += "   (Analog Channel #" + std::to_string(r.row) + ")";
        else if (r.row == 1)
            text += "Engine RPM";
        else
            text += "Freq Channel #" + std::to_string(r.row);
    }
    return text;
}

std::optional<SpikeReport> editNoiseSpikes(const TestRecord& test, UserDialogs& dialogs) {
    // Supplied tests are refused before the warning appears.
    if (refuseSuppliedTest(test, dialogs)) return std::nullopt;
    const std::string warning =
        "The process of editing out 'noise' spikes can be useful if occasional 'spikes' or drops "
        "in engine or wheel RPM data are recorded.  If many spikes or drops occur, you must find "
        "the cause of the problem and record the data again. (p 40)\n\nOnce you edit out the "
        "noise spikes, you can NOT reproduce the original data.  If you want the original data "
        "with the spikes or drops, do not continue and answer 'No' to the question below.  This "
        "would be the case if you were trying to record ignition misfires, or troubleshoot bad "
        "sensor signals.\n\nIf you want to keep a copy of the data with the noise spikes AND a "
        "copy with the spikes edited out, click on File, then Save As at the Main Screen to save "
        "a copy of this file to a new name.  Then Edit Noise Spikes from this new copy, keeping "
        "the original copy unchanged.\n\nDo you want to continue?";
    // The default answer is No, because the edit cannot be undone.
    if (!dialogs.askYesNo(warning, "!!!  Warning  !!!", Answer::No, Icon::Warning))
        return std::nullopt;
    // The report is returned and shown even when no spikes were found.
    SpikeReport report = findNoiseSpikes(test, true);
    dialogs.inform(spikeReportText(report));
    return report;
}

bool checkNoiseAfterDownload(const TestRecord& test, UserDialogs& dialogs) {
    // The first pass only counts spikes; with none found, the user is not asked anything.
    if (findNoiseSpikes(test, false).total() == 0) return false;
    if (!dialogs.askYesNo(
            " 'Noise Spikes' have been found in this data.  You can have the program Edit them "
            "out now (answer Yes below) or Edit them out at a later time (answer No below).\n\n"
            "Answering No is good for debugging the source of the 'Noise Spikes'.  Then you can "
            "click click on Edit at the top of the Main Screen, then Edit Out Noise Spikes to "
            "eliminate noise spikes at a later time.\n\nDo you want to Edit out 'Noise Spikes' "
            "now?",
            "Edit Out 'Noise Spikes' ?", Answer::Yes))
        return false;
    // The edit pass reads the file and detects the spikes again instead of reusing the first pass.
    dialogs.inform(spikeReportText(findNoiseSpikes(test, true)));
    return true;
}

bool keepSection(Workspace& ws, double beginSeconds, double endSeconds) {
    TestRecord& t = ws.current;
    if (refuseSuppliedTest(t, ws.dialogs)) return false;
    // The test configuration is written first; if that fails, the raw data is left untouched.
    if (!writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) return false;
    // An empty or reversed span is rejected, but only after the configuration has been written.
    if (!(endSeconds > beginSeconds)) return false;
    Notices notices;
    const bool kept =
        extractRawSpan(t, notices, {}, beginSeconds, endSeconds, extract_mode::Seconds);
    // Notices from the cut are shown whether or not it succeeded.
    showNotices(ws.dialogs, notices);
    if (!kept) return false;
    // Runs are found on the cut data before the test is read back, so the run table that is read
    // matches the new file.
    determineRuns(t, ws.preferences, ws.appType, ws.dialogs);
    const std::string path = t.testPath;
    // Configuration, raw header and run table are all reloaded into ws.current; any failure ends
    // with the message and false.
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok() ||
        !openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current)) ||
        !readRunTable(ws.current, ws.dialogs)) {
        ws.dialogs.inform("Encountered error retrieving current test data.  Should not happen.");
        return false;
    }
    return true;
}

} // namespace kvl
