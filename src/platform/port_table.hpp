#pragma once
// Which device each port number 1 to 20 opens. The program speaks of numbered ports; the machine
// has device paths that change with what is plugged in, so the table is the one place that joins
// the two.

#include "base/notices.hpp"
#include "platform/serial_port.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

class SerialPort;

class PortTable {
  public:
    // False (and the table unchanged) for a number outside 1 to 20 or an empty device.
    bool assign(int number, std::string device);
    // Empty when the number has no device.
    std::string deviceOf(int number) const;
    const std::map<int, std::string>& entries() const { return devices_; }

    bool operator==(const PortTable&) const = default;

  private:
    std::map<int, std::string> devices_;
};

// "1=/dev/pts/7;2=/dev/ttyUSB0"; nothing for a number outside 1 to 20, a number given twice, an
// empty device or an entry without "=". Blanks around numbers and devices are ignored.
std::optional<PortTable> parsePortTable(std::string_view text);
// Ascending by number, in the form parsePortTable reads.
std::string encodePortTable(const PortTable& table);

// The serial devices in the order users expect them numbered: USB adapters first by the stable
// names the system gives them (so a replugged adapter keeps its number), then the remaining
// USB and ACM devices, then the built-in ports, numbers sorted as numbers. `linkTargets` maps a
// stable name to the device it points at, whose own entry is then left out. At most 20.
PortTable defaultPortTable(const std::vector<std::string>& devices,
                           const std::map<std::string, std::string>& linkTargets = {});
// The same from the devices this machine has now.
PortTable machinePortTable();

// The table KORVALOG_PORTS gives when it is set, else `defaultTable`. A malformed value is not
// half used: the default stays, with a notice saying why.
WithNotices<PortTable> portTableFromEnvironment(PortTable defaultTable);

// The machine's serial port behind `table`, for code that must not know how it is reached (defined
// with the Qt port, in kvl_qt_serial).
std::unique_ptr<SerialPort> makeSerialPort(PortTable table);

} // namespace kvl
