// A build without Qt has no serial port: every number says so when opened.

#include "platform/memory_serial_port.hpp"
#include "platform/port_table.hpp"

namespace kvl {

std::unique_ptr<SerialPort> makeSerialPort(PortTable) {
    auto port = std::make_unique<MemorySerialPort>();
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n)
        port->refuseOpen(n, "Com Port " + std::to_string(n) +
                                ": this build of the program has no serial port support.");
    return port;
}

} // namespace kvl
