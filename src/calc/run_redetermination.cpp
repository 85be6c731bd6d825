/*
 * Finds the current test's runs again, one step at a time: read the header, detect the runs, save
 * a changed test, then match the time slip in drag racing. Any failed step ends the call with
 * nothing more done.
 */
#include "calc/run_redetermination.hpp"

#include "calc/time_slip.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "processing/run_detection.hpp"
#include "processing/speed_channels.hpp"

namespace kvl {

void redetermineRuns(Workspace& ws) {
    TestRecord& test = ws.current;
    if (test.testPath.empty() || !openRawHeader(test, ws.dialogs, rawDataPath(test))) return;
    const DetectResult found = determineRuns(test, ws.preferences, ws.appType, ws.dialogs);
    if (!found.written) return;
    // The detection may have reset the data type.
    if (test.testChanged && !writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) return;
    // Reached only once a changed test has been saved; matching also needs at least one run found
    // and the run table read.
    if (ws.appType == ApplicationType::DragRacing && found.runCount > 0 &&
        ws.preferences[pref::MatchTimeSlip] != match_method::None &&
        readRunTable(test, ws.dialogs)) {
        TimeSlipFactor held;
        matchRunToTimeSlip(ws, found.selectedRun, held);
    }
}

} // namespace kvl
