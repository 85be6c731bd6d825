#pragma once
// Which port a download tries next when the logger does not answer its identification request:
// four requests per port, then either the user decides or, with the automatic check, the next of
// ports 1 to 4 in turn until four ports have been tried.

#include "logger/download_session.hpp"
#include "logger/serial_link.hpp"

namespace kvl {

class DownloadPortSearch {
  public:
    enum class Next { Repeat, OpenNextPort, GiveUp };

    DownloadPortSearch(SerialLink& link, DownloadView& view, int firstPort, bool autoCheck)
        : link_(link), view_(view), port_(firstPort), autoCheck_(autoCheck) {}

    // After a request went unanswered. GiveUp has closed the port (and, when the user chose to
    // cancel, set the abort request).
    Next afterSilence();
    // The port could not be opened: with the automatic check the search moves on at once.
    Next afterOpenFailure();
    int port() const { return port_; }

  private:
    Next moveOn();
    void showAttempt(int attempt);

    SerialLink& link_;
    DownloadView& view_;
    int port_;
    bool autoCheck_;
    int requests_ = 1; // on this port, counting the first
    int portsTried_ = 1;
    bool keepTrying_ = false;
};

} // namespace kvl
