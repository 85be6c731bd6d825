#pragma once
// The "Checking Com Port" screen's logic: the list of ports, the port search, the paper-clip
// loopback and the watch over a second-generation logger's RPM inputs. The Qt view frmCkCom
// shows and binds it; `kvl ports` drives it without a window.

#include "formats/test_record.hpp"
#include "logger/serial_link.hpp"
#include "platform/port_table.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kvl {

// The checks' private link: always 9600 baud, whatever the logger link's speed; the optical
// isolator powered as the user has it for the logger.
LinkChoices checkLinkChoices(const Preferences& preferences);

class ComPortCheck {
  public:
    enum class Mode {
        Ports,  // the paper-clip checks
        Rpm,    // the RPM inputs of the logger on `loggerPort`
        Silent, // only the port search, whose result goes back to the caller
    };

    static constexpr const char* kCaption = "Checking Com Port";
    static constexpr const char* kCableEnd = "Korvalog End of Cable";
    static constexpr const char* kHint = "Bend a paper clip into a 'U' and insert the ends into "
                                         "socket 2 and 3 as shown below.";
    static constexpr const char* kInstruction =
        "Disconnect cable from Korvalog  Install paper clip in end of cable as shown.  Then click "
        "on the button for the Com Port you are using to \"talk\" to the Korvalog (usually 1 or "
        "2).  A message will appear saying if the port is working correctly or not.";
    static constexpr const char* kCyclePower =
        "Cycle power to the Korvalog II.  Then wait about 10 seconds and click on OK below to "
        "start testing RPM channels.";
    static constexpr const char* kTachHeading = "Tach 2   3    4    5";
    static constexpr const char* kTimedOut = "Timed Out, will try running again.";

    // `link` is private to the check: nothing else may use its port while the screen is open.
    ComPortCheck(SerialLink& link, EventPump& pump, Mode mode, int loggerPort = kFirstPortNumber)
        : link_(link), pump_(pump), mode_(mode), loggerPort_(loggerPort) {}

    Mode mode() const { return mode_; }
    // "Com Port  1  (/dev/ttyUSB0)" for each number 1 to 20; "(none)" without a device.
    static std::vector<std::string> portList(const PortTable& table);
    int selectedPort() const { return selectedPort_; }
    void selectPort(int number);

    // The search's report, shown; in the silent mode kept for the caller and the screen closes.
    // Each check does nothing while another runs.
    void findPorts();
    const std::string& foundPorts() const { return foundPorts_; }
    // The loopback through the selected port, its verdict shown.
    void testComPort();
    // Watches the RPM inputs until cancel(): each tach line goes to `showTach`. False at once
    // when the screen is not for the RPM check or another check runs, and when the logger's port
    // does not open.
    bool checkRpms(const std::function<void(const std::string&)>& showTach);
    bool rpmCheckRunning() const { return rpmRunning_; }

    // Stops the RPM check (telling the logger to leave its debug console), closes the port.
    void cancel();
    bool closed() const { return closed_; }

  private:
    // One "T R" session: true when it ended by cancel, false when it timed out.
    bool watchTachLines(const std::function<void(const std::string&)>& showTach);
    // A check waits with the user interface alive; another button pressed meanwhile is ignored.
    bool startCheck();

    SerialLink& link_;
    EventPump& pump_;
    Mode mode_;
    int loggerPort_;
    int selectedPort_ = kFirstPortNumber;
    std::string foundPorts_;
    bool busy_ = false;
    bool rpmRunning_ = false;
    bool closed_ = false;
};

// The port the test's logger specs name; a number outside 1 to 20 means port 1.
int loggerPortOf(const TestRecord& test);

// The tach line in what the logger's RPM test printed: 28 characters from 26 before the first
// TAB + CR found from the 30th character on; empty when there is none yet.
std::string tachLine(const std::string& collected);

} // namespace kvl
