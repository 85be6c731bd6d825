// The "Checking Com Port" window against kvl-emulator playing a Korvalog II on a pseudo-terminal,
// reached through the port table as a plugged-in logger would be.

#include "logger/screens/frmCkCom.hpp"

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace kvl {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

// Generous: a loaded machine must not fail the test, a broken screen must not hang it.
Deadline deadlineIn(int seconds) {
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}
bool passed(Deadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}

// The emulated logger, its device mapped to port 2 of the workspace's table.
struct EmulatedKorvalog {
    testing::WorkspaceFixture f;
    testing::ChildProcess process{
        KVL_EMULATOR_PATH, {"--model", "42", "--version", "2.05"}, f.home.file("emulator.err")};
    std::string device = process.firstLine();
    std::unique_ptr<Clock> clock = makeSystemClock();

    EmulatedKorvalog() { f.ws.ports.assign(2, device); }
};

// Qt's events, and after each pass whatever the test does meanwhile.
class WatchingPump final : public EventPump {
  public:
    void pump() override {
        QCoreApplication::processEvents();
        if (onPass) onPass();
    }
    std::function<void()> onPass;
};

// Sends the identification through the program's own port and collects until the logger's
// answer is among what came back.
std::string identificationAnswer(const PortTable& table, const std::string& answer) {
    auto port = makeSerialPort(table);
    if (!port->selectPort(2) || !port->setSettings("9600,N,8,1") || !port->open())
        return "cannot open: " + port->openError();
    // Three writes, as the download sends them.
    for (char byte : {'\xE0', '\xE1', '\xE2'})
        port->write(std::string(1, byte));
    std::string heard;
    const Deadline deadline = deadlineIn(10);
    while (heard.find(answer) == std::string::npos && !passed(deadline))
        if (port->waitForBytes(100)) heard += port->read();
    return heard;
}

TEST(frmCkComWithTheEmulator, CheckRpmsShowsTheTachLinesAndCancelEndsTheDebugConsole) {
    EmulatedKorvalog logger;
    ASSERT_FALSE(logger.device.empty());
    WatchingPump pump;
    frmCkCom screen(logger.f.ws, pump, *logger.clock, ComPortCheck::Mode::Rpm, 2);
    screen.show();
    auto* tach = screen.findChild<QLabel*>("tach");

    bool gaveUp = false;
    const Deadline deadline = deadlineIn(30);
    pump.onPass = [&] {
        gaveUp = passed(deadline);
        if (!tach->text().isEmpty() || gaveUp) screen.findChild<QPushButton*>("cancel")->click();
    };
    logger.f.dialogs.expectExactly(ComPortCheck::kCyclePower);
    screen.findChild<QPushButton*>("checkRpms")->click();
    pump.onPass = nullptr;
    ASSERT_FALSE(gaveUp) << "no tach line came";
    EXPECT_TRUE(logger.f.dialogs.done());
    EXPECT_FALSE(screen.isVisible());

    // The heading over the readings of channels 2 to 5, column under column.
    const QStringList lines = tach->text().split('\n');
    ASSERT_EQ(2, lines.size()) << tach->text().toStdString();
    EXPECT_EQ("Tach 2   3    4    5", lines[0].toStdString());
    const QStringList readings = lines[1].split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(4, readings.size()) << lines[1].toStdString();
    EXPECT_NEAR(1230, readings[0].toInt(), 30);
    EXPECT_NEAR(2430, readings[1].toInt(), 30);
    EXPECT_EQ("0", readings[2]);
    EXPECT_EQ("0", readings[3]);

    // Still in its debug console the logger would take the identification for console text.
    const std::string answer{42, 0, 0, 0, 2, 5};
    const std::string heard = identificationAnswer(logger.f.ws.ports, answer);
    EXPECT_NE(std::string::npos, heard.find(answer)) << heard.substr(0, 200);
}

TEST(frmCkComWithTheEmulator, FindPortsListsTheLoggersPortAndNotAMissingDevice) {
    EmulatedKorvalog logger;
    ASSERT_FALSE(logger.device.empty());
    logger.f.ws.ports.assign(1, logger.f.home.file("unplugged-adapter"));
    WatchingPump pump;
    frmCkCom screen(logger.f.ws, pump, *logger.clock, ComPortCheck::Mode::Ports);
    logger.f.dialogs.expectExactly("These appear to be possible Com Ports on this computer.\n\n"
                                   "     2,");
    screen.findChild<QPushButton*>("findPorts")->click();
    EXPECT_TRUE(logger.f.dialogs.done());
}

} // namespace
} // namespace kvl
