#pragma once
// The checks of the "Checking Com Port" screen: which port numbers open on this computer, and a
// loopback through a paper clip bridging the cable's send and receive pins.

#include "logger/serial_link.hpp"

#include <string>

namespace kvl {

// Port numbers 1 to this are tried by the search.
inline constexpr int kLastPortSearched = 12;
inline constexpr const char* kLoopbackText = "abcdefghijklmnopqrstuvwxyz";

// Opens each port number in turn at "9600,N,8,1" and lists those that opened.
std::string findPortsReport(SerialPort& port, EventPump& pump);

// Sends a modem's attention command, then the alphabet, and says what came back; the port is
// closed afterwards. A port that does not open is told with the port's own reason.
std::string loopbackReport(SerialLink& link, int portNumber);

} // namespace kvl
