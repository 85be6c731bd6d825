/*
 * Tests two helpers. parseLineSettings reads "baud,parity,data bits,stop bits" texts into a
 * struct, and serialOpenFailureText builds the message shown when a Com Port cannot be opened,
 * naming the port, its device and a remedy that depends on the kind of failure.
 */
#include "platform/serial_open_failure.hpp"
#include "platform/serial_port.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(LineSettings, ReadsTheSettingsTextsInUse) {
    struct Case {
        const char* text;
        int baud;
        char parity;
        int dataBits, stopBits;
    };
    for (const Case& c :
         {Case{"9600,N,8,1", 9600, 'N', 8, 1}, Case{"38400,N,8,1", 38400, 'N', 8, 1},
          Case{"2400,N,8,1", 2400, 'N', 8, 1}, Case{"1200,e,7,2", 1200, 'E', 7, 2},
          Case{"19200,O,5,1", 19200, 'O', 5, 1}}) {
        SCOPED_TRACE(c.text);
        auto settings = parseLineSettings(c.text);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(c.baud, settings->baud);
        EXPECT_EQ(c.parity, settings->parity);
        EXPECT_EQ(c.dataBits, settings->dataBits);
        EXPECT_EQ(c.stopBits, settings->stopBits);
    }
}

TEST(LineSettings, RefusesMalformedTexts) {
    // The refused texts have too few or too many fields, a trailing comma, a baud that is empty,
    // zero, negative, non-digit, preceded by a blank or out of int range, a parity other than a
    // single N, E or O, data bits outside 5 to 8, or stop bits other than 1 or 2.
    for (const char* text :
         {"", "9600", "9600,N,8", "9600,N,8,1,", "9600,N,8,1,1", ",N,8,1", "0,N,8,1", "-9600,N,8,1",
          "96OO,N,8,1", " 9600,N,8,1", "9600,X,8,1", "9600,,8,1", "9600,NN,8,1", "9600,N,9,1",
          "9600,N,4,1", "9600,N,8,0", "9600,N,8,1.5", "9600,N,8,3", "99999999999,N,8,1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseLineSettings(text).has_value());
    }
}

TEST(SerialOpenFailure, NamesThePortTheDeviceAndTheRemedy) {
    struct Case {
        SerialOpenProblem problem;
        const char* detail;
        std::vector<const char*> says;
    };
    for (const Case& c : {
             Case{SerialOpenProblem::Missing,
                  "",
                  {"/dev/ttyUSB3", "Com Port 7", "does not exist", "plugged in", "Preferences"}},
             Case{SerialOpenProblem::Busy,
                  "",
                  {"/dev/ttyUSB3", "Com Port 7", "in use by another program"}},
             Case{SerialOpenProblem::NoPermission,
                  "uucp",
                  {"/dev/ttyUSB3", "Com Port 7", "sudo usermod -aG uucp $USER, then log in again"}},
             Case{SerialOpenProblem::NoPermission,
                  "",
                  {"/dev/ttyUSB3", "sudo usermod -aG dialout $USER"}},
             Case{SerialOpenProblem::Other,
                  "Input/output error",
                  {"/dev/ttyUSB3", "Com Port 7", "(Input/output error)"}},
         }) {
        std::string text = serialOpenFailureText(7, "/dev/ttyUSB3", c.problem, c.detail);
        for (const char* part : c.says)
            EXPECT_NE(std::string::npos, text.find(part)) << text << "\nlacks: " << part;
    }
    // NoDevice takes an empty device path, and its message names only the port and where to choose
    // a device.
    EXPECT_EQ(
        "Com Port 12 has no serial device: choose the device for it on the Preferences screen.",
        serialOpenFailureText(12, "", SerialOpenProblem::NoDevice));
}

} // namespace
} // namespace kvl
