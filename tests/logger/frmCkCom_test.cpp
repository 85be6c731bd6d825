// The "Checking Com Port" window over a pseudo-terminal the test makes, reached through the port
// table as a real adapter would be.

#include "logger/screens/frmCkCom.hpp"

#include "support/pseudo_terminal.hpp"
#include "support/workspace_fixture.hpp"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <functional>

namespace kvl {
namespace {

// Plays the far end of the line from the event pump the screen's waits drive: what arrived is
// handed to `answer`, whose reply goes back.
class FarEndPump final : public EventPump {
  public:
    // fd is the pseudo-terminal's master end. answer receives each chunk as it is read, and an
    // empty reply writes nothing back.
    FarEndPump(int fd, std::function<std::string(const std::string&)> answer)
        : fd_(fd), answer_(std::move(answer)) {}
    // Drains everything readable without waiting (poll timeout 0), so a pass never blocks the
    // screen's loop. answer_ sees each chunk on its own, not the accumulated text. A failed or
    // empty read, or a failed write, ends the pass before onPass runs. onPass then lets the test
    // act from inside the screen's own wait.
    void pump() override {
        pollfd ready{fd_, POLLIN, 0};
        char buffer[256];
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            heard += std::string(buffer, std::size_t(n));
            const std::string reply = answer_(std::string(buffer, std::size_t(n)));
            if (!reply.empty() && ::write(fd_, reply.data(), reply.size()) < 0) return;
        }
        if (onPass) onPass();
    }
    // Every byte the screen sent across all passes, in order. The tests compare it whole.
    std::string heard;
    std::function<void()> onPass;

  private:
    int fd_;
    std::function<std::string(const std::string&)> answer_;
};

TEST(frmCkCom, TestComPortHearsThePaperClipOnTheChosenPort) {
    testing::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    testing::WorkspaceFixture f;
    f.ws.ports.assign(3, pty.devicePath());
    // Echoing each chunk unchanged plays the looped-back line the test name calls the paper clip.
    FarEndPump loopback(pty.masterFd(), [](const std::string& bytes) { return bytes; });
    auto clock = makeSystemClock();
    frmCkCom screen(f.ws, loopback, *clock, ComPortCheck::Mode::Ports);
    EXPECT_EQ("Checking Com Port", screen.windowTitle().toStdString());
    EXPECT_EQ(nullptr, screen.findChild<QPushButton*>("checkRpms"));

    auto* ports = screen.findChild<QListWidget*>("ports");
    // Twenty rows are listed with only port 3 mapped. Row r lists port r + 1, so row 2 shows port
    // 3's device and row 3 shows port 4 as "(none)".
    ASSERT_EQ(20, ports->count());
    EXPECT_EQ(0, ports->currentRow());
    EXPECT_EQ("Com Port  3  (" + pty.devicePath() + ")", ports->item(2)->text().toStdString());
    EXPECT_EQ("Com Port  4  (none)", ports->item(3)->text().toStdString());

    ports->setCurrentRow(2);
    f.dialogs.expect("Com port is talking correctly.");
    screen.findChild<QPushButton*>("testComPort")->click();
    ASSERT_TRUE(f.dialogs.done());
    // The shown dialog must also begin with the port number actually used.
    EXPECT_TRUE(f.dialogs.shown().back().text.starts_with("Sent to Com 3"));
    // Opening and testing sent exactly one "AT\r" and the alphabet, and nothing else.
    EXPECT_EQ("AT\rabcdefghijklmnopqrstuvwxyz", loopback.heard);

    // A number without a device says so instead of testing anything.
    ports->setCurrentRow(3);
    // Port 4 has no device, so a dialog naming it is expected.
    f.dialogs.expect("Com Port 4");
    screen.findChild<QPushButton*>("testComPort")->click();
    EXPECT_TRUE(f.dialogs.done());
}

TEST(frmCkCom, RpmCheckShowsTheTachLineUntilCancel) {
    testing::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    testing::WorkspaceFixture f;
    f.ws.ports.assign(2, pty.devicePath());
    // Replies only to a chunk containing "T R\r". "DEBUG\r" gets no answer. The reply echoes the
    // command, then a heading, then four tab-separated readings.
    FarEndPump logger(pty.masterFd(), [](const std::string& bytes) -> std::string {
        if (bytes.find("T R\r") == std::string::npos) return {};
        return "T R\r\nRPM test, Q to quit\r\n  1200\t  3400\t     0\t     0\t\r\n";
    });
    auto clock = makeSystemClock();
    frmCkCom screen(f.ws, logger, *clock, ComPortCheck::Mode::Rpm, 2);
    EXPECT_EQ(nullptr, screen.findChild<QPushButton*>("testComPort"));
    auto* tach = screen.findChild<QLabel*>("tach");
    // In Rpm mode the cable drawing is hidden and the tach label is shown in its place.
    EXPECT_TRUE(screen.findChild<QWidget*>("cableEnd")->isHidden());
    EXPECT_FALSE(tach->isHidden());

    // Cancel is clicked from inside a pump pass as soon as the label shows a reading, so the check
    // started below ends once one line has arrived.
    logger.onPass = [&] {
        if (!tach->text().isEmpty()) screen.findChild<QPushButton*>("cancel")->click();
    };
    f.dialogs.expectExactly(ComPortCheck::kCyclePower);
    screen.findChild<QPushButton*>("checkRpms")->click();
    EXPECT_TRUE(f.dialogs.done());
    // The tab-separated readings appear under a fixed, space-aligned heading.
    EXPECT_TRUE(tach->text().startsWith("Tach 2   3    4    5\n1200"))
        << tach->text().toStdString();
    // Cancel wrote "Q\r" after the last drained pass, so it is read straight from the master.
    // heard holds only the entry into the debug console and the start of the RPM test.
    logger.onPass = nullptr;
    EXPECT_EQ("Q\r", pty.read(2));
    EXPECT_EQ("DEBUG\rT R\r", logger.heard);
}

} // namespace
} // namespace kvl
