#pragma once
// A logger link whose far end sends the fuzz input, in chunks of `chunk` bytes (0: all at once),
// for the targets that play the program against whatever a line may bring.

#include "fuzz_support.hpp"
#include "logger/serial_link.hpp"
#include "support/scripted_port.hpp"
#include "support/test_clock.hpp"

#include <string>
#include <vector>

namespace kvl::fuzz {

struct ScriptedLine {
    ScriptedLine(const std::string& stream, std::size_t chunk) {
        port.send(stream, chunk == 0 ? std::vector<std::size_t>{}
                                     : std::vector<std::size_t>(stream.size() / chunk + 1, chunk));
    }

    testing::TestClock clock;
    testing::ScriptedPort port{&clock};
    NoEventPump pump;
    DecliningDialogs dialogs;
    LinkFlags flags;
    SerialLink link{port, clock, pump, dialogs, flags, {}};
};

} // namespace kvl::fuzz
