#include "calc/redetermine_runs.hpp"

#include "calc/time_slip.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "library/workspace.hpp"
#include "processing/speed_channels.hpp"

namespace kvl {

RedeterminedRuns redetermineRuns(Workspace& ws, const DetectOptions& options) {
    RedeterminedRuns result;
    // A test never saved has no recording to read.
    if (ws.current.testPath.empty()) return result;
    result.headerRead = openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current));
    if (!result.headerRead) return result;
    result.detect = determineRuns(ws.current, ws.preferences, ws.appType, ws.dialogs, options);
    if (!result.detect.written) return result;
    // The detection resets a data type it cannot use.
    if (ws.current.testChanged)
        result.saved = writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath);
    if (!result.saved) return result;
    // A drag pass is matched to its time slip right after it is found.
    if (ws.appType == ApplicationType::DragRacing && result.detect.runCount > 0 &&
        ws.preferences[pref::MatchTimeSlip] != match_method::None &&
        readRunTable(ws.current, ws.dialogs)) {
        TimeSlipFactor held;
        matchRunToTimeSlip(ws, result.detect.selectedRun, held);
    }
    return result;
}

} // namespace kvl
