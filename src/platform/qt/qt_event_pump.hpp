/*
 * Qt's EventPump; each pump() call processes the queued events once.
 */
#pragma once

#include "platform/event_pump.hpp"

namespace kvl {

class QtEventPump final : public EventPump {
  public:
    void pump() override;
};

} // namespace kvl
