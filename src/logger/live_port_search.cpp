/*
 * Keeps the live readings' port search going between readings. It tracks the current port, the
 * readings completed, the time-outs and reopenings on this port, and a one-minute search clock.
 * readingCompleted clears the failure counts. Each readingTimedOut makes things worse step by
 * step: it retries the same port, then moves to the next port, and finally gives up through
 * giveUp, which offers demo readings or shows the help page. reopenForReading is separate: it
 * handles a read that found the port closed and cycles through ports 1 to 4.
 */
#include "logger/live_port_search.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

constexpr int kTimeOutsPerPort = 3;
// A port that answered only once or twice counts as silent.
constexpr int kReadingsToCount = 3;
constexpr int kReopensPerReading = 10;
// The search on a closed port goes round these ports.
constexpr int kLastAutoPort = 4;

int nextPort(int port) {
    // After the last port number the search wraps back to the first one.
    return port >= kLastPortNumber ? kFirstPortNumber : port + 1;
}

} // namespace

LivePortSearch::LivePortSearch(SerialLink& link, LiveSearchView& view, LiveSearchSetting setting)
    : link_(link), view_(view), setting_(setting),
      port_(std::clamp(setting.storedPort, kFirstPortNumber, kLastPortNumber)),
      searchClock_(link.clock(), kSearchSeconds) {}

void LivePortSearch::readingCompleted() {
    // The count is capped at kReadingsCounted so it cannot overflow in a long session.
    completed_ = std::min(completed_ + 1, kReadingsCounted);
    timeOuts_ = 0;
    reopens_ = 0;
}

LivePortSearch::Next LivePortSearch::readingTimedOut(bool silentPoll) {
    if (link_.flags().demoReadings) return Next::Simulate;
    // When fewer than three readings have completed, the count is wiped at a time-out. A port that
    // answered only once or twice is then free to be left.
    if (completed_ < kReadingsToCount) completed_ = 0;
    ++timeOuts_;
    if (!silentPoll)
        view_.showStatus("Checking Com Port #" + signedText(port_) + " , Attempt #" +
                         signedText(timeOuts_));
    // The first two time-outs on a port only stop the streaming and retry the same port.
    if (timeOuts_ < kTimeOutsPerPort) {
        link_.stopStreaming();
        return Next::Retry;
    }
    // A port that has delivered readings is never left: the search gives up instead.
    if (completed_ > 0) return giveUp();
    // The current port is reopened first, so giving up below leaves it open.
    link_.port().close();
    link_.openLink(port_, false);
    const int candidate = nextPort(port_);
    // The search stops after a full round. With stored port 3, it tries 3, 4, … up to the last
    // port, then 1 and 2, and stops when the next port would be 3 again. It also stops after
    // kSearchSeconds, or at once when other ports may not be checked.
    if (candidate == setting_.storedPort || searchClock_.passed() || !setting_.autoCheck)
        return giveUp();
    // Into the next whole second, so that the logger sees a quiet line before the next port.
    const double now = link_.clock().secondsSinceMidnight();
    // At 12.3 seconds past the minute, for example, this pauses 0.7 seconds.
    link_.pauseWithEvents(std::floor(now) + 1.0 - now);
    link_.port().close();
    port_ = candidate;
    link_.openLink(port_, false);
    timeOuts_ = 0;
    return Next::Retry;
}

LivePortSearch::Next LivePortSearch::giveUp() {
    timeOuts_ = 0;
    // Demo readings are offered only when the user has not asked to abort. Answering No restarts
    // the search from the stored port with a fresh minute, but these readings still stop.
    if (setting_.offerDemo && !link_.flags().abortRequested) {
        if (link_.dialogs().askYesNo(kDemoQuestion, kDemoTitle, Answer::Yes)) return Next::Simulate;
        restartSearch();
        return Next::Stop;
    }
    view_.showHelpPage(kBoxErrorPage);
    return Next::Stop;
}

void LivePortSearch::restartSearch() {
    port_ = std::clamp(setting_.storedPort, kFirstPortNumber, kLastPortNumber);
    searchClock_.restart();
}

int LivePortSearch::reopenForReading() {
    SerialPort& port = link_.port();
    while (true) {
        // reopens_ is cleared only by a completed reading or by this limit, so ten openings
        // without a reading end the search.
        if (reopens_ >= kReopensPerReading) {
            link_.dialogs().inform(kLost);
            reopens_ = 0;
            return -1;
        }
        // The port the readings were on is tried first; later openings move on while nothing
        // has been read.
        if (reopens_ > 0 && setting_.autoCheck && completed_ == 0) {
            // The first move past port 4 wraps to the first port; a second one ends the search
            // with a message. The wrap count stays until then.
            if (port_ >= kLastAutoPort) {
                port_ = kFirstPortNumber;
                if (++wrapsPastFour_ > 1) {
                    link_.dialogs().inform(kNotOnFirstFour);
                    wrapsPastFour_ = 0;
                    reopens_ = 0;
                    return -1;
                }
            } else {
                ++port_;
            }
        }
        ++reopens_;
        port.close();
        // A port that fails to open uses up one opening, and the loop tries again.
        if (link_.openLink(port_, false)) return port_;
    }
}

} // namespace kvl
