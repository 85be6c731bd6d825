// The download sequence against a scripted logger: identification and its recoveries, the port
// search, the segment choice, the channel masks with the match question, and the raw data file,
// which replaces the old one only when every channel arrived.

#include "formats/raw_header.hpp"
#include "logger/download.hpp"
#include "logger/packet_receiver.hpp"
#include "support/link_fixture.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace kvl {
namespace {

using testing::bytes;
using testing::LinkFixture;
using testing::ScriptedPort;
using testing::TempFolder;

// Every channel in these tests carries 80 data bytes, unless channelWire is given another count.
constexpr int kDataBytes = 80;

// A channel as the logger sends it after its command byte: preamble, byte count, data.
std::string channelWire(const std::string& preamble, int dataBytes = kDataBytes) {
    // The data bytes run 1 to 7 and repeat, so none of them is zero.
    std::string data(static_cast<std::size_t>(dataBytes), '\0');
    for (int i = 0; i < dataBytes; ++i)
        data[i] = static_cast<char>(i % 7 + 1);
    // The byte count is sent as four little-endian bytes. For example, 80 gives {80, 0, 0, 0} and
    // 400 gives {0x90, 0x01, 0, 0}. Preamble, count and data are framed as three separate packets.
    return framePacket(preamble) +
           framePacket(bytes({dataBytes & 0xFF, dataBytes >> 8 & 0xFF, 0, 0})) + framePacket(data);
}

const std::string kRpmPreamble = "4000, 2, 1, 1, 1, CYL 8";
const std::string kWheelPreamble = "4000, 2, 1, 1, 1, RPM";
const std::string kAnalogPreamble = "1000, 1, 5, 1, 1, ANALOG_A/D";

// What a second-generation channel of kDataBytes leaves in the file: the first 16-bit sample is
// skipped, a switch byte becomes a 16-bit sample, timers keep every 4-byte count.
std::size_t storedBytes(int command) {
    // With 80 data bytes, a switch channel (0xC8 to 0xCB) stores 79 × 2 = 158 bytes. A timer (0xD0
    // and up) stores 80. Every other channel stores 78.
    if (command >= 0xC8 && command <= 0xCB) return (kDataBytes - 1) * 2;
    if (command >= 0xD0) return kDataBytes;
    return kDataBytes - 2;
}

// The reply is seven bytes. The version is formed from whole and hundredths: 1 and 10 read as
// "1.1", 2 and 5 as "2.05", 2 and 0 as "2.0". The last byte is the channel mask of a
// first-generation logger.
std::string identification(int model, int whole, int hundredths, int mask = 0) {
    return bytes({model, 0, 0, 0, whole, hundredths, mask});
}

std::string command(int code) {
    return bytes({code});
}

// The logger's end of several ports: only `answering` carries the writes to the logger, and the
// ports in `unopenable` refuse to open.
class PortBank final : public SerialPort {
  public:
    // Every port number shares the one scripted logger. The bank only decides which writes reach
    // it and which opens fail.
    explicit PortBank(ScriptedPort& logger) : logger_(logger) {}
    // 0 matches no port in the tests, which makes every port silent.
    int answering = 1;
    std::set<int> unopenable;
    // Only opens that succeed are recorded, so a refused port never appears here.
    std::vector<int> opened;
    std::vector<int> requests; // the port of each identification request

    bool selectPort(int number) override { return logger_.selectPort(number); }
    int selectedPort() const override { return logger_.selectedPort(); }
    bool setSettings(std::string_view text) override { return logger_.setSettings(text); }
    bool setBufferSizes(int in, int out) override { return logger_.setBufferSizes(in, out); }
    // A refused open returns false without touching the logger, so the link sees the failure and
    // reads openError().
    bool open() override {
        if (unopenable.count(selectedPort())) return false;
        opened.push_back(selectedPort());
        return logger_.open();
    }
    void close() override { logger_.close(); }
    bool isOpen() const override { return logger_.isOpen(); }
    // There is no space between "Com Port" and the number, so port 4 gives "Com Port4 is busy.".
    std::string openError() const override {
        return "Com Port" + std::to_string(selectedPort()) + " is busy.";
    }
    void setReadLength(int n) override { logger_.setReadLength(n); }
    std::string read() override { return logger_.read(); }
    bool write(std::string_view data) override {
        // The request is counted on whichever port is selected, before the check for whether that
        // port answers.
        if (data == "\xE2") requests.push_back(selectedPort());
        // Writes on other ports are dropped but reported as successful. The link therefore sees a
        // silent port, not a write failure.
        return selectedPort() == answering ? logger_.write(data) : true;
    }
    int bytesWaiting() override { return logger_.bytesWaiting(); }
    bool waitForBytes(int ms) override { return logger_.waitForBytes(ms); }
    void setRts(bool on) override { logger_.setRts(on); }
    void setDtr(bool on) override { logger_.setDtr(on); }
    void clearParityReplace() override {}

  private:
    ScriptedPort& logger_;
};

// Status lines are kept in the order shown. chooseSegment records what it was offered and returns
// choice, where std::nullopt stands for a cancelled choice.
class RecordingView final : public DownloadView {
  public:
    void showStatus(int line, const std::string& text) override { status.emplace_back(line, text); }
    std::optional<int> chooseSegment(int last, int count) override {
        offered = {last, count};
        return choice;
    }
    // The search runs from the newest entry, so the result is the latest text for that line. It is
    // empty if the line was never shown.
    std::string lastStatus(int line) const {
        for (auto it = status.rbegin(); it != status.rend(); ++it)
            if (it->first == line) return it->second;
        return {};
    }
    std::vector<std::pair<int, std::string>> status;
    // Stays {-1, -1} if no segment was ever offered.
    std::pair<int, int> offered{-1, -1};
    std::optional<int> choice = 1;
};

struct DownloadFixture {
    DownloadFixture() {
        // The request names the file without an extension. The data file ends up as Run7.DAT in
        // the same folder.
        request.path = folder.file("Run7");
        request.enginePpr = 2;
        // channelPpr values 1 to 4 reappear after enginePpr in the header's PPR arrays.
        request.channelPpr = {1, 2, 3, 4};
        secondGenerationSpecs();
    }
    void secondGenerationSpecs() {
        // Logger type "2" keeps second-generation loggers from triggering the 30-channel message.
        test.setSpecValue(section::Logger, logger_spec::LoggerType, "2");
    }
    std::string datPath() const { return folder.file("Run7.DAT"); }
    DownloadResult run() { return downloadLogger(request, test, link.link, view); }
    // The names in the test's folder, to see that nothing was left behind.
    std::set<std::string> files() const {
        // Only names are compared. Any temporary file left next to Run7.DAT would show up as an
        // extra name.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // A second-generation logger with segments (last 3 of 5) and the given masks.
    void scriptSecondGeneration(int rpmMask, std::uint32_t analogMask, int switchMask,
                                int timerMask, int maxAnalog = 20,
                                const std::set<int>& unasked = {}, int hundredths = 5) {
        // The replies are scripted in the order the download asks for them. The second 0xE2 reply
        // is the RPM mask, not another identification.
        ScriptedPort& p = link.port;
        auto channel = [&](int code, const std::string& preamble) {
            // Leaving a code in unasked scripts no reply for it. If the download did ask for it,
            // the request would go unanswered.
            if (!unasked.count(code)) p.replyTo(command(code), channelWire(preamble));
        };
        p.replyTo(command(0xE2), identification(42, 2, hundredths));
        // The third byte is the logger's analog channel count, which the download may cap.
        p.replyTo(command(0xE0), bytes({0, 0, maxAnalog, 0x35}));
        p.replyTo(command(0xE2), bytes({rpmMask}));
        for (int n = 0; n < 5; ++n)
            if (rpmMask >> n & 1) channel(0xA0 + n, n == 0 ? kRpmPreamble : kWheelPreamble);
        p.replyTo(command(0xE3), bytes({static_cast<int>(analogMask & 0xFF)}));
        p.replyTo(command(0xE6), bytes({static_cast<int>(analogMask >> 8 & 0xFF),
                                        static_cast<int>(analogMask >> 16 & 0xFF),
                                        static_cast<int>(analogMask >> 24 & 0xFF)}));
        // Analog replies are scripted only for bits below both maxAnalog and 20. A mask bit such
        // as 25 therefore gets no reply.
        for (int n = 0; n < std::min(maxAnalog, 20); ++n)
            if (analogMask >> n & 1) channel(0xB0 + n, kAnalogPreamble);
        p.replyTo(command(0xE5), bytes({switchMask}));
        for (int n = 0; n < 4; ++n)
            if (switchMask >> n & 1) channel(0xC8 + n, "1000, 1, 5, 1, 1, SWITCH");
        p.replyTo(command(0xE7), bytes({timerMask}));
        for (int n = 0; n < 2; ++n)
            if (timerMask >> n & 1) channel(0xD0 + n, "1000, 1, 5, 1, 1, Lap Timer");
    }
    // Decodes the file as written, header first. Used after run() has succeeded.
    DatHeaderV2 writtenHeaderV2() const {
        return DatHeaderV2::decode(testing::readBytes(datPath()));
    }

    TempFolder folder;
    LinkFixture link;
    TestRecord test;
    RecordingView view;
    DownloadRequest request;
};

// Mask 5 has bits 0 and 2, giving channels 0xA0 and 0xA2 and flags 1 | 4. Model 66 with mask 1
// also fetches 0xB0 and sets flag 128.
TEST(Download, FirstGenerationTakesTheChannelsOfTheMask) {
    struct Case {
        int model, mask;
        std::vector<std::string> preambles;
        std::vector<int> commands;
        int flags;
    };
    const Case cases[] = {
        {33, 5, {"2000000, 100.0, CYL", "2000000, 100.0, WHEEL_RPM"}, {0xA0, 0xA2}, 1 | 4},
        {66, 1, {"2000000, 100.0, CYL", "2000000, 100.0, LAP32"}, {0xA0, 0xB0}, 1 | 128},
    };
    for (const Case& c : cases) {
        DownloadFixture f;
        f.link.port.replyTo(command(0xE2), identification(c.model, 1, 10, c.mask));
        for (std::size_t i = 0; i < c.commands.size(); ++i)
            f.link.port.replyTo(command(c.commands[i]), channelWire(c.preambles[i]));
        const DownloadResult result = f.run();

        EXPECT_EQ(c.flags, result.channelFlags) << c.model;
        EXPECT_EQ("1.1", result.version);
        EXPECT_EQ(std::to_string(c.model), result.model);
        EXPECT_FALSE(result.secondGeneration);
        // Every download begins by writing E0, E1, E2.
        EXPECT_EQ(bytes({0xE0, 0xE1, 0xE2}), f.link.port.written().substr(0, 3));
        std::vector<int> sent;
        // The search starts past those first three bytes, so the 0xE0 to 0xE2 bytes are not
        // miscounted as channel commands.
        for (int code : c.commands)
            if (f.link.port.written().find(static_cast<char>(code), 3) != std::string::npos)
                sent.push_back(code);
        EXPECT_EQ(c.commands, sent);
        EXPECT_EQ("Getting data from Korvalog V1.1 Model " + std::to_string(c.model) + " ",
                  f.view.lastStatus(kStatusLogger));

        const std::string file = testing::readBytes(f.datPath());
        ASSERT_GT(file.size(), kHeaderV1Size);
        const DatHeaderV1 h = DatHeaderV1::decode(file);
        EXPECT_GT(h.EngPts, 0);
        // Each channel stores two bytes per engine point after the V1 header. Two channels give
        // the header size plus 4 × EngPts.
        EXPECT_EQ(kHeaderV1Size + c.commands.size() * 2 * h.EngPts, file.size());
        EXPECT_EQ("Korva-Log v1.1 ", h.Product);
        EXPECT_EQ(103, h.DataStartByteCh1);
        EXPECT_EQ(2.0f, h.EnginePPR);
        EXPECT_EQ((std::array<int16_t, 3>{1, 2, 3}), h.PPR);
        // Only Run7.DAT is left in the folder after a successful download.
        EXPECT_EQ(std::set<std::string>{"Run7.DAT"}, f.files());
        EXPECT_FALSE(f.link.port.isOpen());
    }
}

// A zero mask means no channels. The raw reply is listed in the dialog and no file is created.
TEST(Download, FirstGenerationWithoutChannelsSaysSo) {
    DownloadFixture f;
    f.link.port.replyTo(command(0xE2), identification(33, 1, 10, 0));
    f.link.dialogs.expectExactly(
        "IDResponse%(6) invalid =  0\r\r 33\r 0\r 0\r 0\r 1\r 10\r 0\r 0\r");
    EXPECT_FALSE(f.run());
    EXPECT_TRUE(f.files().empty());
}

TEST(Download, SecondGenerationHeaderDescribesTheLogger) {
    DownloadFixture f;
    f.scriptSecondGeneration(1, 0, 0, 0);
    f.test.channels[1].used = 1;
    const DownloadResult result = f.run();

    ASSERT_TRUE(result);
    EXPECT_EQ(1, result.channelFlags);
    EXPECT_EQ("2.05", result.version);
    EXPECT_EQ("42", result.model);
    EXPECT_TRUE(result.secondGeneration);
    EXPECT_EQ("Data from Korvalog V2.05 Model 42 22MHz 4Meg", f.view.lastStatus(kStatusLogger));
    const DatHeaderV2 h = f.writtenHeaderV2();
    EXPECT_EQ("Korva-Log v2.05", h.Product);
    EXPECT_EQ(standardNotice(), h.Notice.substr(0, standardNotice().size()));
    // The channel counts are fixed at 5, 21, 4 and 2, whatever the logger's masks hold.
    EXPECT_EQ(5, h.NumRPMChannels);
    EXPECT_EQ(21, h.NumAnalogChannels);
    EXPECT_EQ(4, h.NumSwitchChannels);
    EXPECT_EQ(2, h.NumTimerChannels);
    EXPECT_EQ((std::array<float, 5>{2, 1, 2, 3, 4}),
              (std::array<float, 5>{h.rpm.PPR[0], h.rpm.PPR[1], h.rpm.PPR[2], h.rpm.PPR[3],
                                    h.rpm.PPR[4]}));
    // Only RPM 1 is recorded, so the file is the V2 header plus 78 bytes.
    EXPECT_EQ(kHeaderV2Size + storedBytes(0xA0), testing::readBytes(f.datPath()).size());
}

TEST(Download, FirmwareTwoIsWrittenSoTheFileReadsAsSecondGeneration) {
    DownloadFixture f;
    // hundredths 0 gives version 2.0. The product is padded with a space to "v2.0 ", the same
    // width as "v2.05", and recogniseProduct still reads it as second generation.
    f.scriptSecondGeneration(1, 0, 0, 0, 20, {}, 0);
    f.test.channels[1].used = 1;
    ASSERT_TRUE(f.run());
    const DatHeaderV2 h = f.writtenHeaderV2();
    EXPECT_EQ("Korva-Log v2.0 ", h.Product);
    EXPECT_TRUE(recogniseProduct(h.Product).secondGeneration);
}

TEST(Download, AFirmwareTheFilesCannotNameIsRefused) {
    // "Korva-Log v3.00" would read back as a first-generation file.
    DownloadFixture f;
    // Version 3 is refused straight after identification, before any segment request (0xE4) is
    // written.
    f.link.port.replyTo(command(0xE2), identification(42, 3, 0));
    f.link.dialogs.expectExactly("This Korvalog reports firmware version 3, which this program "
                                 "does not know.  Its data cannot be stored safely, so nothing "
                                 "was downloaded.");
    EXPECT_FALSE(f.run());
    EXPECT_TRUE(f.files().empty());
    EXPECT_EQ(std::string::npos, f.link.port.written().find('\xE4'));
}

TEST(Download, AReplyThatIsNoLoggerIsAskedAgain) {
    // Noise ahead of the answer: the next request is answered cleanly.
    DownloadFixture f;
    // The noise bytes come before the model, so the reply is not taken as an identification and
    // the request is repeated.
    f.link.port.replyTo(command(0xE2), bytes({0x85, 0x81, 33, 0, 0, 0, 1, 10}));
    f.link.port.replyTo(command(0xE2), identification(33, 1, 10, 1));
    f.link.port.replyTo(command(0xA0), channelWire("2000000, 100.0, CYL", 400));
    EXPECT_TRUE(f.run());
    EXPECT_TRUE(f.link.dialogs.shown().empty());

    // Never a logger's answer: the port search gives up as for a silent port.
    DownloadFixture g;
    g.request.autoCheckOtherPorts = true;
    // Sixteen replies from an unknown model, enough for four requests on each of four ports. The
    // search ends as it would for silent ports, with no dialog and not as nothingForSegment.
    for (int i = 0; i < 4 * 4; ++i)
        g.link.port.replyTo(command(0xE2), bytes({99, 0, 0, 0, 1, 0, 1}));
    const DownloadResult result = g.run();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.nothingForSegment);
    EXPECT_TRUE(g.link.dialogs.shown().empty());
    EXPECT_FALSE(g.link.port.isOpen());
}

TEST(Download, BringsTheLoggerOutOfStreamingOrItsMenuFirst) {
    struct Case {
        std::string firstReply;
        std::string recoverySent;
    };
    // Eight bytes of 22 are answered with byte 144. A menu prompt is answered with "Q\r". Either
    // way the port is then reopened and identification is asked again.
    const Case cases[] = {
        {bytes({22, 22, 22, 22, 22, 22, 22, 22}), bytes({144})},
        {"Main #1 menu: choose", "Q\r"},
    };
    for (const Case& c : cases) {
        DownloadFixture f;
        f.link.port.replyTo(command(0xE2), c.firstReply);
        f.link.port.replyTo(command(0xE2), identification(33, 1, 10, 1));
        f.link.port.replyTo(command(0xA0), channelWire("2000000, 100.0, CYL"));
        EXPECT_TRUE(f.run()) << c.firstReply;
        const std::string& written = f.link.port.written();
        const std::size_t recovery = written.find(c.recoverySent);
        ASSERT_NE(std::string::npos, recovery);
        // Asked again only after the recovery, on a reopened port.
        EXPECT_NE(std::string::npos, written.find(bytes({0xE0, 0xE1, 0xE2}), recovery));
        EXPECT_EQ(2, f.link.port.opens());
    }
}

TEST(Download, AbortAnsweredNoGoesOnIdentifying) {
    DownloadFixture f;
    // The identification arrives one byte at a time over seven chunks, so the receive spans pump
    // passes. That gives pass 1 a chance to raise the abort flag.
    f.link.port.replyTo(command(0xE2), identification(33, 1, 10, 1),
                        std::vector<std::size_t>(7, 1));
    f.link.port.replyTo(command(0xA0), channelWire("2000000, 100.0, CYL"));
    f.link.dialogs.expectExactly("Abort Starting New Test ?", Answer::No,
                                 "Abort Starting New Test ?");
    f.link.pump.onPass = [&](int pass) {
        if (pass == 1) f.link.flags.abortRequested = true;
    };
    // Answering No clears the abort flag, and the download goes on to fetch 0xA0.
    EXPECT_TRUE(f.run());
    EXPECT_FALSE(f.link.flags.abortRequested);
}

TEST(Download, GivesUpOnALoggerThatNeverStopsStreaming) {
    DownloadFixture f;
    // Ten streaming replies outlast the retries. The download gives up after four opens with the
    // streaming dialog and writes no file.
    for (int i = 0; i < 10; ++i)
        f.link.port.replyTo(command(0xE2), std::string(8, '\x16'));
    f.link.dialogs.expect("keeps sending data instead of answering");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(4, f.link.port.opens());
    EXPECT_TRUE(f.files().empty());
}

struct SearchFixture : DownloadFixture {
    // link2 routes through the bank to the fixture's scripted port and shares its clock, pump,
    // dialogs and flags. The dialog expectations and the pump hook therefore still apply.
    SearchFixture()
        : bank(link.port), link2(bank, link.clock, link.pump, link.dialogs, link.flags, {}) {}
    DownloadResult run() { return downloadLogger(request, test, link2, view); }
    std::vector<std::string> progress() const {
        std::vector<std::string> lines;
        // Empty progress texts clear the status line and are left out, so only the "Trying" lines
        // are compared.
        for (const auto& [line, text] : view.status)
            if (line == kStatusProgress && !text.empty()) lines.push_back(text);
        return lines;
    }
    PortBank bank;
    SerialLink link2;
};

TEST(DownloadPortSearch, AutoCheckTriesPortsThreeFourOneTwo) {
    SearchFixture f;
    f.request.port = 3;
    f.request.autoCheckOtherPorts = true;
    f.bank.answering = 0;
    EXPECT_FALSE(f.run());
    // The search starts at the requested port 3 and continues 4, 1, 2. Each is opened once.
    EXPECT_EQ((std::vector<int>{3, 4, 1, 2}), f.bank.opened);
    std::vector<std::string> expected;
    for (int port : {3, 4, 1, 2}) {
        // Moving to a port shows its first request, then each repeat its number.
        if (port != 3)
            expected.push_back("Trying Com Port " + std::to_string(port) + ", Attempt #  1");
        for (int attempt = 1; attempt <= 3; ++attempt)
            expected.push_back("Trying Com Port " + std::to_string(port) + ", Attempt #  " +
                               std::to_string(attempt));
    }
    EXPECT_EQ(expected, f.progress());
    // Each port gets four identification requests: the first one plus three numbered attempts.
    const std::vector<int> fourEach = {3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2};
    EXPECT_EQ(fourEach, f.bank.requests);
    EXPECT_FALSE(f.bank.isOpen());
}

TEST(DownloadPortSearch, TheAnsweringPortIsReported) {
    SearchFixture f;
    f.request.port = 3;
    f.request.autoCheckOtherPorts = true;
    f.bank.answering = 1;
    // Port 4 fails to open, so its openError text is shown and the search moves on to port 1. Port
    // 4 is absent from opened.
    f.bank.unopenable = {4};
    f.link.dialogs.expectExactly("Com Port4 is busy.");
    f.link.port.replyTo(command(0xE2), identification(33, 1, 10, 1));
    f.link.port.replyTo(command(0xA0), channelWire("2000000, 100.0, CYL"));
    const DownloadResult result = f.run();
    EXPECT_TRUE(result);
    // The result reports port 1, where the logger answered, and not the requested port 3.
    EXPECT_EQ(1, result.port);
    EXPECT_EQ((std::vector<int>{3, 1}), f.bank.opened);
}

TEST(DownloadPortSearch, WithoutAutoCheckTheUserDecides) {
    const std::string question =
        "Korvalog not found on Com  2\r\rDo you want to Cancel (recommend answering Yes)?";
    {
        SearchFixture f;
        f.request.port = 2;
        f.bank.answering = 0;
        // Answering Yes leads to a confirmation and leaves the abort flag set. Only port 2 is ever
        // opened.
        f.link.dialogs.expectExactly(question, Answer::Yes, "Cancel Checking on Com Port  2 ?");
        EXPECT_FALSE(f.run());
        EXPECT_TRUE(f.link.flags.abortRequested);
        EXPECT_EQ((std::vector<int>{2}), f.bank.opened);
    }
    {
        // No: the requests go on until the user aborts.
        SearchFixture f;
        f.request.port = 2;
        f.bank.answering = 0;
        f.link.dialogs.expectExactly(question, Answer::No);
        f.link.dialogs.expectExactly("Abort Starting New Test ?", Answer::Yes);
        f.link.pump.onPass = [&](int) {
            // Once six progress lines have appeared, the pump raises the abort flag. The abort
            // question then ends the requests.
            if (f.progress().size() >= 6) f.link.flags.abortRequested = true;
        };
        EXPECT_FALSE(f.run());
        EXPECT_EQ("Trying Com Port 2, Attempt #  5", f.progress()[4]);
        EXPECT_EQ((std::vector<int>{2}), f.bank.opened);
        EXPECT_FALSE(f.bank.isOpen());
    }
}

TEST(DownloadPortSearch, ASecondGenerationLoggerIsStoppedBeforeEachRepeat) {
    DownloadFixture f;
    f.link.flags.secondGenerationSeen = true;
    // With the second-generation flag set, an empty reply is answered with "Q\r", "Q\r" and byte
    // 144 before the repeat. A first-generation answer then clears the flag.
    f.link.port.replyTo(command(0xE2), "");
    f.link.port.replyTo(command(0xE2), identification(33, 1, 10, 1));
    f.link.port.replyTo(command(0xA0), channelWire("2000000, 100.0, CYL"));
    EXPECT_TRUE(f.run());
    const std::string& w = f.link.port.written();
    const std::size_t repeat = w.find(bytes({0xE0, 0xE1, 0xE2}), 3);
    ASSERT_NE(std::string::npos, repeat);
    EXPECT_EQ("Q\rQ\r" + bytes({144}), w.substr(3, repeat - 3));
    EXPECT_FALSE(f.link.flags.secondGenerationSeen); // this time a first-generation logger
}

TEST(Download, TheChosenSegmentIsAskedFor) {
    DownloadFixture f;
    f.scriptSecondGeneration(1, 0, 0, 0);
    f.test.channels[1].used = 1;
    f.view.choice = 2;
    const DownloadResult result = f.run();
    ASSERT_TRUE(result);
    // The script gives last segment 3 of 5. The choice of 2 is sent as 0xE4 followed by 2.
    EXPECT_EQ(std::make_pair(3, 5), f.view.offered);
    EXPECT_EQ(2, result.segment);
    EXPECT_NE(std::string::npos, f.link.port.written().find(bytes({0xE4, 2})));
}

TEST(Download, CancellingTheSegmentChoiceStopsTheLogger) {
    DownloadFixture f;
    f.scriptSecondGeneration(1, 0, 0, 0);
    // A cancelled choice makes nothingForSegment true. The logger is sent byte 144, never 0xE4,
    // and no file is written.
    f.view.choice = std::nullopt;
    const DownloadResult result = f.run();
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.nothingForSegment);
    const std::string& w = f.link.port.written();
    EXPECT_EQ(bytes({144}), w.substr(w.size() - 1));
    EXPECT_EQ(std::string::npos, w.find('\xE4'));
    EXPECT_TRUE(f.files().empty());
}

TEST(Download, MatchQuestionIsAskedOnceAndNoSkipsUnusedRows) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        DownloadFixture f;
        // RPM 1 (used) and 2 (not); analog 1 (not) and bit 25, past the logger's 20 channels.
        // Skipped channels are never asked for, so their replies are not scripted.
        const std::set<int> skipped =
            answer == Answer::No ? std::set<int>{0xA1, 0xB0} : std::set<int>{};
        // The masks ask for 0xA0 and 0xA1 (RPM 0b11), 0xB0 (analog bit 0), 0xC9 (switch 0b10) and
        // 0xD0 (timer 0b01). Analog bit 25 lies past the 20 channels and is never requested.
        f.scriptSecondGeneration(0b11, 1u | 1u << 25, 0b10, 0b01, 20, skipped);
        f.test.channels[1].used = 1;
        f.test.channels[3].used = 1; // not recorded: cleared
        f.link.dialogs.expectExactly(
            "The Korvalog II's configuration has 1 or more channels turned On for recording "
            "while the program's configuration has these channels turned Off.  Do you want the "
            "program's configuration changed to match the Korvalog II's configuration ?\r\rIt is "
            "recommended you answer Yes or you will loose data which has been recorded.",
            answer, "Match Configurations ?");
        const DownloadResult result = f.run();
        ASSERT_TRUE(result) << (answer == Answer::Yes);
        // Switch and timer channels are fetched under either answer. Only rows 2 and 6 depend on
        // the answer.
        const std::vector<int> expected = answer == Answer::Yes
                                              ? std::vector<int>{0xA0, 0xA1, 0xB0, 0xC9, 0xD0}
                                              : std::vector<int>{0xA0, 0xC9, 0xD0};
        std::vector<int> sent;
        for (unsigned char c : f.link.port.written())
            if (c == 0xA0 || c == 0xA1 || c == 0xB0 || c == 0xC9 || c == 0xD0) sent.push_back(c);
        EXPECT_EQ(expected, sent);
        EXPECT_EQ(1, f.test.channels[1].used);
        EXPECT_EQ(answer == Answer::Yes ? 1 : 0, f.test.channels[2].used);
        EXPECT_EQ(0, f.test.channels[3].used);
        EXPECT_EQ(answer == Answer::Yes ? 1 : 0, f.test.channels[6].used);
        std::size_t stored = kHeaderV2Size;
        for (int code : expected)
            stored += storedBytes(code);
        // Yes stores 78 + 78 + 78 + 158 + 80 = 472 bytes after the header. No stores 78 + 158 + 80
        // = 316.
        EXPECT_EQ(stored, testing::readBytes(f.datPath()).size());
    }
}

TEST(Download, AFailedDownloadLeavesTheOldFileAsItWas) {
    DownloadFixture f;
    const std::string old = "old samples that must survive";
    {
        std::ofstream out(f.datPath(), std::ios::binary);
        out << old;
    }
    // The failure may raise dialogs, and this test does not check them.
    f.link.dialogs.allowAny();
    ScriptedPort& p = f.link.port;
    p.replyTo(command(0xE2), identification(33, 1, 10, 0b111));
    p.replyTo(command(0xA0), channelWire("2000000, 100.0, CYL"));
    p.replyTo(command(0xA1), channelWire("2000000, 100.0, AXLE_RPM"));
    // The third channel breaks off after its byte count.
    p.replyTo(command(0xA2), channelWire("2000000, 100.0, WHEEL_RPM").substr(0, 40));
    const DownloadResult result = f.run();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.nothingForSegment);
    // Both the contents and the folder listing must match the old file exactly, with nothing left
    // beside it.
    EXPECT_EQ(old, testing::readBytes(f.datPath()));
    EXPECT_EQ(std::set<std::string>{"Run7.DAT"}, f.files());
}

// The specs name a 4-channel logger (type 1) while a second-generation logger answers. Drag racing
// stops after the message. Road racing asks whether to continue, and only Yes downloads and sets
// the logger type to 2.
TEST(Download, ThirtyChannelLoggerOnSmallerSpecs) {
    struct Case {
        ApplicationType type;
        std::optional<Answer> answer; // to "Continue anyway ?"
        bool downloads;
    };
    const Case cases[] = {
        {ApplicationType::DragRacing, std::nullopt, false},
        {ApplicationType::RoadRacing, Answer::No, false},
        {ApplicationType::RoadRacing, Answer::Yes, true},
    };
    for (const Case& c : cases) {
        DownloadFixture f;
        f.test.setSpecValue(section::Logger, logger_spec::LoggerType, "1");
        f.request.applicationType = c.type;
        f.request.loggerTypeName = "4 Channel";
        f.scriptSecondGeneration(1, 0, 0, 0);
        f.test.channels[1].used = 1;
        f.link.dialogs.expect("This appears to be a 30 channel Korvalog", Answer::Ok);
        if (c.answer) f.link.dialogs.expectExactly("Continue anyway ?", *c.answer);
        EXPECT_EQ(c.downloads, static_cast<bool>(f.run()));
        EXPECT_EQ("2.05 not 4 Channel", f.link.dialogs.shown().front().title);
        EXPECT_EQ(c.downloads ? 2 : 1, f.test.loggerType());
        EXPECT_EQ(c.downloads, std::filesystem::exists(f.datPath()));
    }
}

TEST(Download, AnOddAnalogCountIsReportedAndTakenAs19) {
    DownloadFixture f;
    // The logger reports 25 analog channels, which is reported and taken as 19. Bit 19 would be
    // command 0xB0 + 19 = 0xC3, which lies past the 19 taken, so it is neither asked for nor part
    // of a match question.
    f.scriptSecondGeneration(0, 1u << 19 | 1, 0, 0, 25, {0xC3});
    f.test.channels[6].used = 1;
    f.link.dialogs.expectExactly("NumMaxAnalogChannels% =  25, but was set to 19.");
    ASSERT_TRUE(f.run());
    // Analog channel 20 lies past the 19 taken.
    EXPECT_EQ(std::string::npos, f.link.port.written().find('\xC3'));
}

TEST(Download, ConfigurationModesHandOverTheSegmentCount) {
    DownloadFixture f;
    // In CheckMemory mode the configure callback receives the segment count of 5. No segment is
    // offered, no file is written, and the logger is left with byte 144.
    f.request.mode = DownloadMode::CheckMemory;
    f.test.setSpecValue(section::Logger, logger_spec::LoggerType, "1"); // no 30-channel message
    f.link.port.replyTo(command(0xE2), identification(42, 2, 5));
    f.link.port.replyTo(command(0xE0), bytes({0, 0, 20, 0x35}));
    int segments = 0;
    f.request.configure = [&](SerialLink&, int count) { segments = count; };
    const DownloadResult result = f.run();
    EXPECT_EQ(1, result.channelFlags);
    EXPECT_EQ(5, segments);
    EXPECT_EQ(bytes({144}), f.link.port.written().substr(f.link.port.written().size() - 1));
    EXPECT_TRUE(f.files().empty());
    EXPECT_EQ(std::make_pair(-1, -1), f.view.offered);
}

} // namespace
} // namespace kvl
