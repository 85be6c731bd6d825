#pragma once
// The Korvalog II configuration functions, run once the download has identified the box in a
// configuration mode: the memory check, the change of the number of recording segments, the
// comparison of the box's configuration with the program's and sending the program's to the box.
// Each leaves the box out of its text menu and not streaming, whatever happened.

#include "logger/config_build.hpp"
#include "logger/download.hpp"
#include "logger/download_session.hpp"
#include "logger/serial_link.hpp"

#include <functional>

namespace kvl {

struct Workspace;

// Erases the box's data: asks first. Sets the abort request so the download screen ends. True
// when the box reported the check.
bool checkLoggerMemory(SerialLink& link, DownloadView& view);

// Asks, then changes the box's segment count. True when the configuration should still be sent
// (changed, declined, or failed and the user wants to go on).
struct SegmentChange {
    bool goOn = true;
    bool changed = false;
};
SegmentChange changeSegmentCount(SerialLink& link, int from, int to);

// What a configuration function came to, for callers that report it beyond the messages shown.
enum class ConfigOutcome { NotDone, Done, Differs };

// Done: the box matches; Differs: the differences were listed.
ConfigOutcome compareLoggerConfig(SerialLink& link, int boxSegments, const WantedConfig& wanted,
                                  const Workspace& ws);

// True when the box took the configuration.
bool saveLoggerConfig(SerialLink& link, int boxSegments, const WantedConfig& wanted,
                      const Workspace& ws, DownloadView& view);

// What a download in a configuration mode runs once it has identified the box
// (DownloadRequest::configure); nothing for a plain download. `ws`, `view` and `outcome` (when
// given) must outlive it.
std::function<void(SerialLink&, int segmentCount)>
configurationStep(DownloadMode mode, WantedConfig wanted, const Workspace& ws, DownloadView& view,
                  ConfigOutcome* outcome = nullptr);

} // namespace kvl
