#pragma once
// The one place the program's port table comes from: the machine's serial ports, with the
// numbers the user gave a device of their own on the Preferences screen laid over them, unless
// KORVALOG_PORTS gives the whole table. The desktop, the command line and every serial port the
// program opens take the table this puts in the workspace.

#include "base/notices.hpp"
#include "platform/port_table.hpp"

namespace kvl {

struct Workspace;

// In the program folder, a "1=/dev/ttyUSB0" line for each number the user chose a device for.
inline constexpr const char* kPortSettingsFile = "KVPorts.txt";

// The user's choices; none when the file is missing, and none with a notice when it is not a
// port table.
WithNotices<PortTable> readPortChoices(const Workspace& ws);
// Writes the choices (an empty table removes every choice); false when the file cannot be written.
bool writePortChoices(const Workspace& ws, const PortTable& choices);

// `machine` with each chosen number taken from `choices`.
PortTable withChoices(PortTable machine, const PortTable& choices);

// Sets ws.ports from `machine`, the settings file and the environment; what the user should be
// told about them.
Notices loadPortTable(Workspace& ws, const PortTable& machine);

} // namespace kvl
