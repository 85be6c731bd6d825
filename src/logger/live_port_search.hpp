#pragma once
// The live readings' search for the logger's port: what to do after a reading that did not come
// in time (retry, reopen, the next port, or give up), and the reopening when a read finds the
// port closed. The live-readings screen drives it and shows what it reports.

#include "logger/serial_link.hpp"

#include <string>

namespace kvl {

// What the search shows on the live-readings screen.
class LiveSearchView {
  public:
    virtual ~LiveSearchView() = default;
    virtual void showStatus(const std::string& text) = 0;
    // A help page (of the help texts), shown modally.
    virtual void showHelpPage(const std::string& topic) = 0;
};

struct LiveSearchSetting {
    int storedPort = kFirstPortNumber; // the logger's port in the specs
    bool autoCheck = true;             // "Auto. Check Other Com Ports"
    // The live-readings screen with a second-generation logger, not streaming: giving up offers
    // simulated readings instead of the help page.
    bool offerDemo = false;
};

class LivePortSearch {
  public:
    enum class Next {
        Retry,    // read again, on port()
        Simulate, // switch to simulated readings
        Stop,     // the readings stop
    };
    static constexpr const char* kBoxErrorPage = "BOXERR";
    static constexpr const char* kDemoQuestion = "Would you like to see a this screen work with "
                                                 "arbitrary readings (like a demo mode)?";
    static constexpr const char* kDemoTitle = "See Demo Mode?";
    static constexpr const char* kLost = "Lost (or never established) Communications.";
    static constexpr const char* kNotOnFirstFour =
        "Available Com Port not found on Ports 1 - 4.  Other ports may be available but these are "
        "not checked automatically.";
    static constexpr int kReadingsCounted = 10000;
    static constexpr double kSearchSeconds = 60.0;

    LivePortSearch(SerialLink& link, LiveSearchView& view, LiveSearchSetting setting);

    int port() const { return port_; }
    int completedReadings() const { return completed_; }
    int timeOuts() const { return timeOuts_; }

    void readingCompleted();
    // After a reading that did not complete in time; `silentPoll`: the background poll, which
    // shows no status.
    Next readingTimedOut(bool silentPoll = false);
    // A read found the port closed: opens it (moving on through ports 1 to 4 while nothing has
    // been read yet, when other ports may be checked). The port now open, or -1 when the search
    // ended with its message.
    int reopenForReading();

  private:
    Next giveUp();
    void restartSearch();

    SerialLink& link_;
    LiveSearchView& view_;
    LiveSearchSetting setting_;
    int port_;
    int completed_ = 0;
    int timeOuts_ = 0;
    int reopens_ = 0;
    int wrapsPastFour_ = 0;
    TimeLimit searchClock_;
};

} // namespace kvl
