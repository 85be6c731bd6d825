#pragma once
// What the main screen tells about the open test at a glance: its date, weather and track, the
// results the racer entered from the time slip or log book, and its runs, laps or pulls.

#include <string>
#include <vector>

namespace kvl {

struct Workspace;

// One line per value the test holds; values it does not hold are left out rather than shown
// blank. Empty when no test is open.
std::vector<std::string> testSummaryLines(const Workspace& ws);

// One line per run (Drag Racing), lap (Road Racing, the fastest marked) or pull (Dyno).
std::vector<std::string> runLines(const Workspace& ws);

} // namespace kvl
