// The configuration functions against the emulated logger's text menu, over an in-memory line.

#include "library/workspace.hpp"
#include "logger/config_compare.hpp"
#include "logger/logger_config.hpp"
#include "platform/memory_serial_port.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"
#include "support/test_clock.hpp"
#include "text_console.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kvl {
namespace {

using emulator::LoggerImage;
using emulator::TextConsole;
using testing::ScriptedDialogs;
using testing::TempFolder;

// Byte value that makes ConsoleDevice enter the text menu instead of handing the byte to the
// console.
constexpr std::uint8_t kMenuByte = 155;

// Plays the logger's byte-command side just far enough to reach the console: byte 155 opens the
// menu, the stop byte is swallowed, everything else goes to the console as the core hands it.
class ConsoleDevice final : public EventPump {
  public:
    ConsoleDevice(MemorySerialPort& port, LoggerImage& image) : port_(port), console_(image) {}

    // Runs on each pass of the link's polling: everything the program has written so far is read
    // (read length 0 takes it all), recorded in `written`, answered by the console, and the answer
    // written back in one piece.
    void pump() override {
        port_.setReadLength(0);
        std::string answer, received = port_.read();
        // Clearing a hook once it reports damage is what makes the fault happen once; a hook that
        // returns false stays armed for the next pass.
        if (tamperReceived && tamperReceived(received)) tamperReceived = nullptr;
        for (char byte : received) {
            const auto value = static_cast<std::uint8_t>(byte);
            written += byte;
            // While the menu is not active the stop byte is dropped; once it is active the stop
            // byte reaches the console like any other byte.
            if (value == kMenuByte)
                answer += console_.enterMenu();
            else if (value == link_byte::Stop && !console_.active())
                continue;
            else
                answer += console_.take(std::string_view(&byte, 1));
        }
        // idle is called on every pass, even one that received nothing, and whatever it returns is
        // sent too.
        answer += console_.idle(0.01);
        // The sent-side hook sees every answer, even an empty one; damagePacket leaves a batch
        // without a packet alone and stays armed.
        if (tamperSent && tamperSent(answer)) tamperSent = nullptr;
        if (!answer.empty()) port_.write(answer);
    }

    std::string written; // what the program sent
    // Line noise, once: each returns true when it has damaged the bytes given.
    std::function<bool(std::string&)> tamperReceived, tamperSent;

  private:
    // The device end of the pair; the program's link uses the host end.
    MemorySerialPort& port_;
    TextConsole console_;
};

struct Bench {
    // The link polls through device as its event pump, so each pass of the program's wait lets the
    // console answer; link is declared last so everything handed to it is built first.
    Bench() : link(pair.host(), clock, device, dialogs, flags, {}) {
        std::filesystem::create_directories(home.path() / "TEXT");
        // The standard configuration file is copied into the program folder so
        // readStandardConfigImage can find it, and the emulated box starts with that standard
        // image.
        const auto source = std::filesystem::path(KORVALOG_DATA_DIR) / "TEXT" / "KVLIIConfig.316";
        std::filesystem::copy_file(source, home.path() / "TEXT" / "KVLIIConfig.316");
        image.config = *readStandardConfigImage(ws, 316);
        // The box starts with 4 recording segments, the same count wanted() asks for and the saves
        // pass as the box's count.
        image.segments.resize(4);
        // Both ends must be open before openLink uses port 1.
        pair.device().open();
        link.openLink(1, false);
    }

    // The program's wish: the standard layout, rate choice 0, 4 segments, engine and channel 2.
    static WantedConfig wanted() {
        TestRecord test;
        test.setSpecValue(section::Logger, logger_spec::RecordingSegments, "4");
        test.setSpecValue(section::Logger, logger_spec::RateChoice, "0");
        // Channel 2 is a frequency channel; its pulse count is the 2 set in pulses.frequency
        // below.
        test.channels[2] = {static_cast<int>(ChannelKind::Frequency), 1, "Axle",
                            "Axle RPM, 2 Magnets"};
        ConfigPulses pulses;
        pulses.engine = 4;
        pulses.frequency = {2, 0, 0, 0};
        return wantedConfig(test, pulses);
    }

    void expectMenuLeft() {
        // Leaving the menu shows as two Q commands in a row; rfind finds them anywhere in the
        // whole history, and the stop byte must be the very last byte the program sent.
        EXPECT_NE(device.written.rfind("Q\rQ\r"), std::string::npos) << "the menu is left";
        EXPECT_EQ(device.written.back(), static_cast<char>(link_byte::Stop));
    }

    TempFolder home;
    ScriptedDialogs dialogs;
    // ws is built from home and dialogs, which are declared above it and so exist first.
    Workspace ws{ApplicationType::DragRacing, home.path(), dialogs};
    testing::TestClock clock;
    MemorySerialPair pair;
    LoggerImage image;
    ConsoleDevice device{pair.device(), image};
    LinkFlags flags;
    SerialLink link;
};

// A download view that records each status line with its line number and declines every segment
// choice.
class NoView final : public DownloadView {
  public:
    void showStatus(int line, const std::string& text) override { lines.emplace_back(line, text); }
    std::optional<int> chooseSegment(int, int) override { return std::nullopt; }
    std::vector<std::pair<int, std::string>> lines;
};

// A save then a compare over the same link must each leave the menu, the box must hold the wanted
// fields, and the compare must report an exact match.
TEST(ConfigAgainstConsole, SaveThenCompareMatches) {
    Bench b;
    NoView view;
    b.dialogs.expect("Configuration download successful.")
        .expectExactly("Korvalog II box matches this configuration.");
    const WantedConfig wanted = Bench::wanted();
    EXPECT_TRUE(saveLoggerConfig(b.link, 4, wanted, b.ws, view));
    b.expectMenuLeft();
    EXPECT_EQ(readConfigFields(b.image.config), wanted.fields) << "the box keeps what was sent";
    // The last status being the first attempt shows that no retry was needed on a clean line.
    EXPECT_EQ(view.lines.back(),
              std::make_pair(kStatusProgress, std::string("Download attempt 1")));

    compareLoggerConfig(b.link, 4, wanted, b.ws);
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done());
}

// Damages the first packet in `bytes` by one bit of its data.
bool damagePacket(std::string& bytes) {
    // At least 10 bytes from the STX are needed so that stx + 8 lies inside; a batch without them
    // returns false and the hook waits for a later batch.
    const std::size_t stx = bytes.find(static_cast<char>(link_byte::Stx));
    if (stx == std::string::npos || bytes.size() < stx + 10) return false;
    bytes[stx + 8] ^= 0x10;
    return true;
}

TEST(ConfigAgainstConsole, ADamagedPacketIsSentAgainEitherWay) {
    // Once damaging what the program sends (tamperReceived) and once what the box sends
    // (tamperSent).
    for (bool toBox : {false, true}) {
        SCOPED_TRACE(toBox ? "to the box" : "from the box");
        Bench b;
        NoView view;
        (toBox ? b.device.tamperReceived : b.device.tamperSent) = damagePacket;
        b.dialogs.expect("Configuration download successful.");
        const WantedConfig wanted = Bench::wanted();
        EXPECT_TRUE(saveLoggerConfig(b.link, 4, wanted, b.ws, view));
        EXPECT_EQ(readConfigFields(b.image.config), wanted.fields);
        // Each hook clears itself after damaging, so both being empty proves the damage happened,
        // while the save still succeeded with the right fields, so the packet was sent again.
        EXPECT_FALSE(b.device.tamperReceived || b.device.tamperSent) << "the fault happened";
    }
}

TEST(ConfigAgainstConsole, MemoryCheckCanBeAbortedWhileItRuns) {
    Bench b;
    NoView view;
    // The erase is confirmed, the abort question is answered Yes with its exact title, and the
    // power-off warning follows.
    b.dialogs.expect("ERASE ALL RECORDED DATA", Answer::Yes)
        .expectExactly("Stop downloading data ?", Answer::Yes, "Abort Downloading ?")
        .expect("You MUST turn Off power");
    b.flags.abortRequested = true; // the abort button, pressed while the box works
    checkLoggerMemory(b.link, view);
    // The flag is still set after the check returns.
    EXPECT_TRUE(b.flags.abortRequested);
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done()) << "no results after an abort";
}

TEST(ConfigAgainstConsole, EachConfigurationModeRunsItsStep) {
    struct Case {
        DownloadMode mode;
        std::vector<std::pair<const char*, Answer>> shown;
    };
    // Download has no configuration step; every other mode must show exactly its listed messages,
    // in order.
    const Case cases[] = {
        {DownloadMode::Download, {}},
        {DownloadMode::CheckMemory,
         {{"ERASE ALL RECORDED DATA", Answer::Yes},
          {"Results of Memory Check:", Answer::Ok},
          {"You MUST turn Off power", Answer::Ok}}},
        {DownloadMode::CompareConfiguration, {{"Korvalog II box has these", Answer::Ok}}},
        {DownloadMode::SaveConfiguration, {{"Configuration download successful.", Answer::Ok}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Bench b;
        NoView view;
        for (const auto& [text, answer] : c.shown)
            b.dialogs.expect(text, answer);
        const auto step = configurationStep(c.mode, Bench::wanted(), b.ws, view);
        // A step exists for every mode except Download.
        ASSERT_EQ(static_cast<bool>(step), c.mode != DownloadMode::Download);
        if (!step) continue;
        // The step is run with the same box segment count, 4, that the save tests pass.
        step(b.link, 4);
        b.expectMenuLeft();
        EXPECT_TRUE(b.dialogs.done());
    }
}

TEST(ConfigAgainstConsole, CompareListsWhatTheBoxHasOtherwise) {
    Bench b;
    // The standard box: filtering off, engine 4 PPR, only the engine channel on.
    const WantedConfig wanted = Bench::wanted();
    // Both wanted() and the box image hold 4 segments; the 1 passed to compareLoggerConfig below
    // is the count reported in the first difference.
    b.dialogs.expectExactly("Korvalog II box has these differences with this configuration.\r\n"
                            "\r\nKorvalog II Number of Segments is set to 1"
                            "\r\nKorvalog II: Engine RPM filtering OFF"
                            "\r\nKorvalog II Frequency Channel 2 is disabled.");
    compareLoggerConfig(b.link, 1, wanted, b.ws);
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done());
}

TEST(ConfigAgainstConsole, CompareRefusesABlankImage) {
    Bench b;
    // A zeroed image whose one set byte makes the check fail; the compare must refuse it instead
    // of listing differences.
    b.image.config.assign(316, 0);
    b.image.config[5] = 1; // a sum that is not a multiple of 256
    b.dialogs.expectExactly(
        "Current Config in Korvalog is corrupted or blank.  Comparison not possible.");
    compareLoggerConfig(b.link, 4, Bench::wanted(), b.ws);
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done());
}

TEST(ConfigAgainstConsole, SaveRebuildsACorruptedImageWhenAllowed) {
    for (Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Bench b;
        NoView view;
        // One flipped bit of byte 20 makes the image fail configImageIntact, so the save asks
        // whether to rebuild it.
        b.image.config[20] ^= 0x40;
        const ConfigImage damaged = b.image.config;
        b.dialogs.expect("seems corrupted", answer);
        if (answer == Answer::Yes) b.dialogs.expect("Configuration download successful.");
        // Yes: the save succeeds and leaves an intact image; No: it fails and the box keeps the
        // damaged bytes unchanged.
        EXPECT_EQ(saveLoggerConfig(b.link, 4, Bench::wanted(), b.ws, view), answer == Answer::Yes);
        EXPECT_EQ(configImageIntact(b.image.config), answer == Answer::Yes);
        if (answer == Answer::No) {
            EXPECT_EQ(b.image.config, damaged);
        }
        // Either answer still leaves the menu.
        b.expectMenuLeft();
        EXPECT_TRUE(b.dialogs.done());
    }
}

TEST(ConfigAgainstConsole, SaveChangesTheSegmentCountFirst) {
    Bench b;
    NoView view;
    b.dialogs
        .expectExactly("You have requested to change the number of recording segments from "
                       " 4 to  2   This will ERASE ALL DATA in the box!\r\n\r\nThis process "
                       "may take up to 30 seconds.  Do you want to continue, and erase the "
                       "box's recorded data?",
                       Answer::Yes, "Erase Korvalog II's Recorded Data ?")
        .expect("Configuration download successful.");
    WantedConfig wanted = Bench::wanted();
    wanted.fields.segments = 2;
    EXPECT_TRUE(saveLoggerConfig(b.link, 4, wanted, b.ws, view));
    // The change goes over the menu as the commands C, S 2 and X, each ended by a carriage return.
    EXPECT_NE(b.device.written.find("\rC\r\rS 2\r\rX\r"), std::string::npos);
    // The console resizes the image's segment list, and the stored config field agrees with it.
    EXPECT_EQ(b.image.segments.size(), 2u);
    EXPECT_EQ(readConfigFields(b.image.config)->segments, 2);
    EXPECT_TRUE(b.dialogs.done());
}

TEST(ConfigAgainstConsole, DecliningTheSegmentChangeKeepsTheBoxsCount) {
    Bench b;
    NoView view;
    b.dialogs.expect("change the number of recording segments", Answer::No)
        .expect("Configuration download successful.");
    WantedConfig wanted = Bench::wanted();
    wanted.fields.segments = 2;
    // Declining still lets the save succeed, but no S 2 is sent and the box keeps 4 segments.
    EXPECT_TRUE(saveLoggerConfig(b.link, 4, wanted, b.ws, view));
    EXPECT_EQ(b.device.written.find("S 2"), std::string::npos);
    EXPECT_EQ(b.image.segments.size(), 4u);
    EXPECT_EQ(readConfigFields(b.image.config)->segments, 4);
}

TEST(ConfigAgainstConsole, MemoryCheckReportsAndEndsTheOperation) {
    Bench b;
    NoView view;
    // Giving segment 0 one channel makes the check's erasure visible afterwards.
    b.image.segments[0].channels.resize(1);
    b.dialogs.expect("ERASE ALL RECORDED DATA", Answer::Yes)
        .expectExactly("Results of Memory Check:\r\n\r\nMemory check, mode 1\r\nChecking "
                       "memory...\r\nAll memory blocks "
                       "passed.\r\nMemory OK, data erased.")
        .expect("You MUST turn Off power");
    checkLoggerMemory(b.link, view);
    // The check is started in mode 1 and then run with S.
    EXPECT_NE(b.device.written.find("M 1\rS\r"), std::string::npos);
    EXPECT_TRUE(b.image.segments[0].channels.empty()) << "the check erases the recording";
    // The check ends by setting abortRequested, which ends the whole operation.
    EXPECT_TRUE(b.flags.abortRequested);
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done());
}

} // namespace
} // namespace kvl
