/*
 * Builds the text the user reads when a port cannot be opened or goes away. It names the port as
 * "Com Port n" together with its device, states the cause chosen by SerialOpenProblem, and gives
 * the step the user can take.
 */
#include "platform/serial_open_failure.hpp"

namespace kvl {

std::string serialOpenFailureText(int port, const std::string& device, SerialOpenProblem problem,
                                  const std::string& detail) {
    std::string portName = "Com Port " + std::to_string(port);
    // Shared opening for Missing, Busy and Other; NoDevice names only the port, having no device
    // to show.
    std::string named = "The serial device " + device + " of " + portName;
    switch (problem) {
    case SerialOpenProblem::NoDevice:
        return portName +
               " has no serial device: choose the device for it on the Preferences screen.";
    case SerialOpenProblem::Missing:
        return named +
               " does not exist: is the adapter plugged in? Choose the port on the Preferences "
               "screen.";
    case SerialOpenProblem::Busy:
        return named + " is in use by another program: close that program and try again.";
    case SerialOpenProblem::NoPermission: {
        // When no owning group is known, the text falls back to the group dialout.
        std::string group = detail.empty() ? "dialout" : detail;
        return "No permission to open " + device + " (" + portName +
               "): only members of the group " + group + " may use it; add yourself with: sudo " +
               "usermod -aG " + group + " $USER, then log in again.";
    }
    // Falls through to the shared text below, which adds the detail in parentheses only when it is
    // not empty.
    case SerialOpenProblem::Other:
        break;
    }
    return named + " cannot be opened" + (detail.empty() ? "" : " (" + detail + ")") +
           ": check the adapter and the port chosen on the Preferences screen.";
}

std::string serialLostText(int port, const std::string& device) {
    return "The serial device " + device + " of Com Port " + std::to_string(port) +
           " went away while the program was talking to the Korvalog: is the adapter still "
           "plugged in? Nothing was saved from this transfer.";
}

} // namespace kvl
