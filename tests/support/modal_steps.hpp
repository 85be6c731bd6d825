#pragma once
// Answers modal windows as a user would: each step waits until a window of its type is the
// active modal one, then acts on it. The steps run from the windows' own event loops, so the test
// starts the command that opens them after scripting them.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace kvl::testing {

class ModalSteps {
  public:
    ModalSteps() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(0);
    }

    template <typename Window> ModalSteps& on(std::function<void(Window&)> act) {
        steps_.push_back([act](QWidget* widget) {
            auto* window = qobject_cast<Window*>(widget);
            if (window) act(*window);
            return window != nullptr;
        });
        return *this;
    }

    bool done() const { return steps_.empty(); }

  private:
    void poll() {
        QWidget* active = QApplication::activeModalWidget();
        if (!active || steps_.empty()) return;
        // Taken off first: a step may open a window of its own, whose loop polls again.
        auto step = steps_.front();
        steps_.pop_front();
        if (!step(active)) steps_.push_front(step);
    }

    QTimer timer_;
    std::deque<std::function<bool(QWidget*)>> steps_;
};

} // namespace kvl::testing
