#pragma once
// What the commands that talk to a logger share: the options naming its line, the serial link
// they open, the progress they show on the error stream and the request that identifies it.

#include "cli/options.hpp"
#include "library/workspace.hpp"
#include "logger/download.hpp"
#include "logger/serial_link.hpp"
#include "platform/clock.hpp"
#include "platform/event_pump.hpp"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kvl {

struct LoggerLine {
    std::string device; // --device: the one port of the table
    int port = 0;       // --port: a port of the machine's table
    int baud = 0;       // 0: as the preferences say
};

// --device, --port and --baud.
std::vector<Option> loggerLineOptions(LoggerLine& line);
// Why the options cannot name a line; empty when they do.
std::string loggerLineProblem(const LoggerLine& line);

// The link to the logger on the line the command names, with the port, clock and flags it runs
// on. Messages of the link go to `dialogs`.
class LoggerSession {
  public:
    LoggerSession(Workspace& ws, UserDialogs& dialogs, const LoggerLine& line,
                  const std::string& command, std::ostream& err);
    SerialLink& link() { return link_; }
    Clock& clock() { return *clock_; }

  private:
    std::unique_ptr<SerialPort> port_;
    NoEventPump pump_;
    std::unique_ptr<Clock> clock_;
    LinkFlags flags_;
    SerialLink link_;
};

// The progress on the error stream: the logger and the channel lines, each when it changes; the
// segment asked for (0: the last one recorded).
class ConsoleDownloadView final : public DownloadView {
  public:
    ConsoleDownloadView(std::ostream& err, std::string command, int segment = 0)
        : err_(err), command_(std::move(command)), segment_(segment) {}

    void showStatus(int line, const std::string& text) override;
    std::optional<int> chooseSegment(int lastSegment, int segmentCount) override;

  private:
    std::ostream& err_;
    std::string command_;
    int segment_;
    std::string shown_[2];
};

// The request that identifies the logger for the workspace's test at `testPath`.
DownloadRequest loggerRequest(const Workspace& ws, const std::string& testPath,
                              const LoggerLine& line);

} // namespace kvl
