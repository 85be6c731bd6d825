#pragma once
// The x axis of a graph or a report. The values are the positions of the menus' x-axis choices
// and are kept in the program configuration file, so they never change.

namespace kvl {

enum class XAxis : int {
    Rpm = 0,
    Time = 1,
    Distance = 2,
    Mph = 2,            // dyno build
    Kph = 3,            // dyno build
    ReportDistance = 3, // a report's second distance choice
};

} // namespace kvl
