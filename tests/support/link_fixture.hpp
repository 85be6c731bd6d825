#pragma once
// A logger link on a scripted port, a test clock and scripted dialogs, with an event pump that
// counts its passes and can play the user pressing a button in the middle of a wait.

#include "logger/serial_link.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/scripted_port.hpp"
#include "support/test_clock.hpp"

#include <functional>
#include <string>

namespace kvl::testing {

class ScriptedPump final : public EventPump {
  public:
    void pump() override {
        ++passes;
        if (onPass) onPass(passes);
    }
    int passes = 0;
    std::function<void(int pass)> onPass;
};

struct LinkFixture {
    explicit LinkFixture(LinkChoices choices = {}, double startSeconds = 12 * 3600.0)
        : clock(startSeconds), link(port, clock, pump, dialogs, flags, choices) {}

    TestClock clock;
    ScriptedPort port{&clock};
    ScriptedPump pump;
    ScriptedDialogs dialogs;
    LinkFlags flags;
    SerialLink link;
};

inline std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values)
        text += static_cast<char>(v);
    return text;
}

} // namespace kvl::testing
