#pragma once

namespace kvl {

// Lets pending user-interface events run; long operations call it on every pass of their loops.
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
};

class NoEventPump final : public EventPump {
  public:
    void pump() override {}
};

} // namespace kvl
