/*
 * Decides, after each unanswered identification request or failed open, whether a download repeats
 * the request, moves to another port or gives up. requests_ counts requests on the current port,
 * and portsTried_ counts the ports used. A silent port gets four requests; then either the user
 * chooses or, with the automatic check, moveOn steps to the next port.
 */
#include "logger/download_port_search.hpp"

#include "base/text.hpp"

namespace kvl {

namespace {
constexpr int kRequestsPerPort = 4, kPortsSearched = 4;
}

void DownloadPortSearch::showAttempt(int attempt) {
    view_.showStatus(kStatusProgress,
                     "Trying Com Port" + signedText(port_) + ", Attempt # " + signedText(attempt));
}

DownloadPortSearch::Next DownloadPortSearch::afterSilence() {
    if (requests_ < kRequestsPerPort || keepTrying_) {
        showAttempt(requests_);
        ++requests_;
        // A second-generation logger may have gone back to streaming or its menu in between.
        if (link_.flags().secondGenerationSeen) {
            link_.quitTextMenu();
            link_.stopStreaming();
        }
        return Next::Repeat;
    }
    if (!autoCheck_) {
        const std::string port = signedText(port_);
        if (link_.dialogs().askYesNo("Korvalog not found on Com " + port +
                                         "\r\rDo you want to Cancel (recommend answering Yes)?",
                                     "Cancel Checking on Com Port " + port + " ?", Answer::Yes)) {
            link_.flags().abortRequested = true;
            link_.port().close();
            return Next::GiveUp;
        }
        keepTrying_ = true;
        // After the user declines to cancel, keepTrying_ makes this silence and every later one
        // repeat on the same port.
        return afterSilence();
    }
    return moveOn();
}

DownloadPortSearch::Next DownloadPortSearch::afterOpenFailure() {
    if (!autoCheck_) return Next::GiveUp;
    return moveOn();
}

DownloadPortSearch::Next DownloadPortSearch::moveOn() {
    link_.port().close();
    if (portsTried_ >= kPortsSearched) return Next::GiveUp;
    ++portsTried_;
    // Steps through ports 1 to 4, so 4 becomes 1 and 2 becomes 3; a first port above 4, such as 7,
    // jumps to 4.
    port_ = port_ % kPortsSearched + 1;
    requests_ = 1;
    showAttempt(1);
    return Next::OpenNextPort;
}

} // namespace kvl
