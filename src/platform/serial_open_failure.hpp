#pragma once
// What the user reads when a port cannot be opened, or goes away while open: which port and
// device, why, and what to do.
// Kept apart from the port implementations so that each says the same thing.

#include <string>

namespace kvl {

enum class SerialOpenProblem {
    NoDevice,     // the port table gives the number no device
    Missing,      // the device does not exist (adapter unplugged)
    Busy,         // another program has it open
    NoPermission, // the user may not open it
    Other,
};

// `detail`: for NoPermission the group that owns the device, for Other the system's reason.
std::string serialOpenFailureText(int port, const std::string& device, SerialOpenProblem problem,
                                  const std::string& detail = {});

// The device disappeared while the port was open (an adapter pulled out, a cable cut).
std::string serialLostText(int port, const std::string& device);

} // namespace kvl
