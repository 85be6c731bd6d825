/*
 * Tests how the wanted logger configuration is built from a test record's channel table and setup
 * texts, and how it is packed into configuration images and compared with what the box holds. The
 * later tests drive the transfer routines' failure paths over a link that answers with scripted
 * bytes. korvalogTest builds one shared record. wantedConfig turns that record and the pulse
 * counts into fields plus adjustment messages. writeConfigFields and readConfigFields carry the
 * fields through an image. configDifferences and compareMessage report mismatches. ScriptedBox
 * adds a workspace holding the standard 316-byte image for changeSegmentCount, saveLoggerConfig,
 * compareLoggerConfig and checkLoggerMemory.
 */
#include "logger/config_build.hpp"
#include "logger/config_compare.hpp"
#include "logger/config_transfer.hpp"
#include "logger/logger_config.hpp"
#include "logger/packet_receiver.hpp"

#include "library/workspace.hpp"
#include "specs/korvalog_config.hpp"
#include "support/link_fixture.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::LinkFixture;

// Record slot n becomes configuration row n, which is fields.channels[n - 1]. Slot 4 is an Analog
// channel sitting in a frequency row, and slot 5 is left empty. Rows without a channel, such as
// frequency row 5 and switch row 26, come out disabled.
TestRecord korvalogTest(int rateChoice) {
    TestRecord test;
    test.setSpecValue(section::Logger, logger_spec::RecordingSegments, "4");
    test.setSpecValue(section::Logger, logger_spec::RateChoice, std::to_string(rateChoice));
    const int frequency = static_cast<int>(ChannelKind::Frequency);
    test.channels[2] = {frequency, 1, "Axle", "Axle RPM, 2 Magnets"};
    test.channels[3] = {frequency, 1, "Wheel", "Wheel (Hz)"};
    test.channels[4] = {static_cast<int>(ChannelKind::Analog), 1, "Odd", "Odd RPM, 2 Magnets"};
    test.channels[6] = {2, 1, "Exh #1", "Std Thermocouple, Exh # 1"};
    test.channels[7] = {2, 1, "Volts", "Std 0-5 Volts"};
    test.channels[30] = {4, 1, "Timer", "Timer"};
    return test;
}

// The pulses.frequency entries map to Freq 2 through Freq 5 in order, as the rows show. Freq 2
// keeps its 2. The 0 for Freq 3 and the 300 for Freq 4 both become 1, each with a message. Freq 4
// also has its type forced to frequency. Freq 5 is disabled and gets no message.
TEST(WantedConfig, FollowsTheChannelTableAndTellsWhatItHadToChange) {
    ConfigPulses pulses;
    pulses.engine = 2.5; // not a whole count: the box gets 1
    pulses.frequency = {2, 0, 300, 0};
    pulses.engineFilterOff = true;
    const WantedConfig wanted = wantedConfig(korvalogTest(3), pulses);
    const ConfigFields& f = wanted.fields;
    EXPECT_EQ(f.segments, 4);
    EXPECT_EQ(f.rateChoice, 3);
    EXPECT_FALSE(f.engineFiltering);
    EXPECT_EQ(f.enginePpr, 1);
    struct Row {
        int row;
        ConfigEntry entry;
    };
    // Rate choice 3 gives 125 tenths per second on every row shown, including the thermocouple.
    const Row rows[] = {
        {1, {true, config_kind::Engine, 1, 1, 125}},
        {2, {true, config_kind::Frequency, 2, 2, 125}},
        {3, {true, config_kind::Frequency, 1, 3, 125}},
        {4, {true, config_kind::Frequency, 1, 4, 125}},
        {5, {false, config_kind::Frequency, 1, 5, 125}},
        {6, {true, config_kind::Thermocouple, 0, 6, 125}},
        {7, {true, config_kind::Analog, 0, 7, 125}},
        {26, {false, config_kind::Switch, 0, 26, 125}},
        {30, {true, config_kind::Timer, 0, 30, 125}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(f.channels[static_cast<std::size_t>(r.row - 1)], r.entry) << "row " << r.row;
    // Only the changes forced on the table are reported. Row 2 takes its count of 2 unchanged, so
    // it has no line.
    EXPECT_EQ(wanted.adjustments, (std::vector<std::string>{"Freq 3 PPR changed to 1",
                                                            "Freq 4 Channel Type changed to 1",
                                                            "Freq 4 PPR changed to 1"}));
}

// Each count comes from the calibration text. "N Magnets" and "1 Magnet" give N, "4 Stroke" gives
// 4, and a channel stored in Hz gives 1. "Filtering OFF" in the engine text turns filtering off.
TEST(WantedConfig, TakesThePulsesFromTheSetupTexts) {
    struct Case {
        const char* engine;
        const char* channel2;
        int enginePpr, channelPpr;
        bool filtering;
    };
    const Case cases[] = {
        {"Dyno, 3 Magnets (7000)", "Axle RPM, 12 Magnets", 3, 12, true},
        {"8 Cylinder,  4 Stroke, Filtering OFF", "Axle RPM, 1 Magnet", 4, 1, false},
        {"Dyno, 2 Magnets", "Axle (Hz)", 2, 1, true}, // stored in Hz: no pulses, so 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        TestRecord test = korvalogTest(0);
        test.channels[1] = {0, 1, "Engine RPM", c.engine};
        // Record slot 2 is configuration row 2, so its count is read back from f.channels[1].
        test.channels[2].sensorCalibration = c.channel2;
        const ConfigFields f = wantedKorvalogConfig(test, false).fields;
        EXPECT_EQ(f.enginePpr, c.enginePpr);
        EXPECT_EQ(f.channels[1].pulsesPerRev, c.channelPpr);
        EXPECT_EQ(f.engineFiltering, c.filtering);
    }
}

// Row 6 holds the thermocouple and row 7 the analog channel. The thermocouple is capped at 250
// tenths, while the analog row follows the chosen rate whatever it is.
TEST(WantedConfig, ThermocouplesAreNotReadFasterThan25PerSecond) {
    for (int choice : {0, 1, 2, 4}) {
        const ConfigFields f = wantedConfig(korvalogTest(choice), {}).fields;
        EXPECT_EQ(f.channels[5].tenthsPerSecond, std::min(rateTenths(choice), 250));
        EXPECT_EQ(f.channels[6].tenthsPerSecond, rateTenths(choice));
    }
}

TEST(ConfigFields, RoundTripThroughEveryStandardSizeAndSealTheBlocks) {
    const ConfigFields f = wantedConfig(korvalogTest(2), {}).fields;
    // Every standard size must hold the fields, so one set of fields is written into each of them.
    for (int size : kStandardConfigSizes) {
        ConfigImage image(static_cast<std::size_t>(size), 0);
        image.back() = 9; // outside the fields: kept, and sealed over
        ASSERT_TRUE(writeConfigFields(image, f));
        EXPECT_EQ(readConfigFields(image), f);
        EXPECT_TRUE(configImageIntact(image));
        EXPECT_FALSE(configDetailsCorrupt(image));
    }
    // An image of 100 bytes is too small for the fields: the write returns false and the read
    // returns nothing.
    ConfigImage tooShort(100, 0);
    EXPECT_FALSE(writeConfigFields(tooShort, f));
    EXPECT_FALSE(readConfigFields(tooShort));
}

// Each difference is worded from the box's side: its segment count, its PPR, its channel type.
// Lines are grouped by kind in the order segments, frequency, analog by number, then timer, and do
// not follow array order. For example, index 29 (Timer 1) comes after index 24 (Analog 20).
TEST(ConfigCompare, NamesTheBoxsSideOfEachDifference) {
    const ConfigFields wanted = wantedConfig(korvalogTest(0), {}).fields;
    ConfigFields box = wanted;
    box.channels[6].kind = config_kind::Thermocouple; // Analog 2
    box.channels[5].kind = config_kind::Analog;       // Analog 1
    box.channels[29].kind = config_kind::Switch;      // Timer 1
    box.channels[1].pulsesPerRev = 4;                 // Frequency 2
    box.channels[24].enabled = true;                  // Analog 20
    box.channels[6].tenthsPerSecond = 125;
    EXPECT_EQ(configDifferences(box, 3, wanted),
              (std::vector<std::string>{
                  "Korvalog II Number of Segments is set to 3",
                  "Korvalog II Frequency Channel 2 PPR is set to 4",
                  "Korvalog II Analog Channel 1 is a Std Analog channel.",
                  "Korvalog II Analog Channel 2 is a Std Internal Thermocouple channel.",
                  "Korvalog II Analog Channel 2 'samples/sec' is 12.5",
                  "Korvalog II Analog Channel 20 is enabled.",
                  "Korvalog II Timer Channel 1 not configured as a Timer channel.",
              }));
    // Every channel is set to the same rate together with rate choice 4, so one combined line
    // replaces the per-channel rate lines.
    box = wanted;
    box.rateChoice = 4;
    for (ConfigEntry& e : box.channels)
        e.tenthsPerSecond = 50;
    box.engineFiltering = false;
    EXPECT_EQ(configDifferences(box, 4, wanted),
              (std::vector<std::string>{"Korvalog II Channels 'samples/sec' are 5",
                                        "Korvalog II: Engine RPM filtering OFF"}))
        << "one line for the rate, not one per channel";
    // The box's count of 3 goes in as the first argument, against a wanted count of 0.
    ConfigFields noCount = wanted;
    noCount.segments = 0;
    EXPECT_TRUE(configDifferences(wanted, 3, noCount).empty())
        << "specs without a segment count accept the box's, as a save keeps it";
}

// Flipping every enabled flag yields more than 16 differences. Only 16 are listed, starting with
// engine row 1 and ending at Analog 11, and a seventeenth line says there may be more.
TEST(ConfigCompare, CutsALongListAfter16Lines) {
    const ConfigFields wanted = wantedConfig(korvalogTest(0), {}).fields;
    ConfigFields box = wanted;
    for (ConfigEntry& e : box.channels)
        e.enabled = !e.enabled;
    const std::vector<std::string> lines = configDifferences(box, 4, wanted);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "Korvalog II Engine RPM Channel 1 is disabled.");
    EXPECT_EQ(lines[15], "Korvalog II Analog Channel 11 is enabled.");
    EXPECT_EQ(lines.back(), "And possibly more...");
}

// A corrupt-details note is added to both the matching and the differing message. Its opening word
// differs: "Note:  However" in one, "Also" in the other.
TEST(ConfigCompare, ResultMessageSaysWhenDetailsLookCorrupt) {
    EXPECT_EQ(compareMessage({}, false), "Korvalog II box matches this configuration.");
    EXPECT_EQ(compareMessage({}, true),
              "Korvalog II box matches this configuration.\r\n\r\nNote:  However, additional "
              "details about this configuration appears corrupt.  You may need to click on "
              "Korvalog II Options and then 'Force a ReConfiguration'.");
    EXPECT_EQ(compareMessage({"a", "b"}, true),
              "Korvalog II box has these differences with this configuration.\r\n\r\na\r\nb"
              "\r\n\r\nAlso, additional details about this configuration appears corrupt.  You "
              "may need to click on Korvalog II Options and then 'Force a ReConfiguration'.");

    // Each damaged image still passes configImageIntact but fails the details check. In one, +5
    // and -5 in bytes 1 and 100 cancel each other out. In the other, byte 9 is changed and the
    // image is then resealed.
    ConfigImage image(316, 0);
    writeConfigFields(image, wantedConfig(korvalogTest(0), {}).fields);
    ConfigImage offsetting = image; // whole sum kept, two blocks off
    offsetting[1] += 5;
    offsetting[100] -= 5;
    ConfigImage unknownKind = image;
    unknownKind[9] = 9;
    sealConfigImage(unknownKind);
    for (const ConfigImage& bad : {offsetting, unknownKind}) {
        EXPECT_TRUE(configImageIntact(bad));
        EXPECT_TRUE(configDetailsCorrupt(bad));
    }
}

// The failure paths, against a box that answers in scripted bytes.
struct ScriptedBox : LinkFixture {
    // readStandardConfigImage looks for the standard 316-byte image under the workspace's TEXT
    // folder, so a copy is placed there for each box.
    ScriptedBox() {
        std::filesystem::create_directories(home.path() / "TEXT");
        std::filesystem::copy_file(std::filesystem::path(KORVALOG_DATA_DIR) / "TEXT" /
                                       "KVLIIConfig.316",
                                   home.path() / "TEXT" / "KVLIIConfig.316");
    }
    // Leaving the menu means "Q\rQ\r" was sent somewhere and the Stop byte was the very last byte
    // written.
    void expectMenuLeft() const {
        EXPECT_NE(port.written().find("Q\rQ\r"), std::string::npos);
        EXPECT_EQ(port.written().back(), static_cast<char>(link_byte::Stop));
    }
    testing::TempFolder home;
    // ws is declared after home so that home exists when ws is built from home.path(). dialogs
    // comes from the LinkFixture base, which is built first.
    Workspace ws{ApplicationType::DragRacing, home.path(), dialogs};
};

// Records only the progress line of the status display. It declines any segment choice.
class Lines final : public DownloadView {
  public:
    void showStatus(int line, const std::string& text) override {
        if (line == kStatusProgress) progress.push_back(text);
    }
    std::optional<int> chooseSegment(int, int) override { return std::nullopt; }
    std::vector<std::string> progress;
};

// No reply is scripted, so after the user agrees to the change the box never gets back to its main
// menu. The failure question's answer alone decides goOn, and changed stays false both times. The
// bytes written are the same for Yes and No.
TEST(LoggerConfig, SegmentChangeThatNeverSeesMainAsksWhetherToGoOn) {
    for (Answer answer : {Answer::Yes, Answer::No}) {
        ScriptedBox b;
        b.dialogs.expect("change the number of recording segments", Answer::Yes)
            .expectExactly("Failure to change # Segments.\r\n\r\nDo you want to continue "
                           "downloading the configuration?\r\n\r\nTypically what works best is "
                           "to answer 'No' now, then power down and power back up the Korvalog "
                           "II.  Then try again to send the Configuration to the Korvalog.",
                           answer, "Continue Downloading Configuration ?");
        const SegmentChange change = changeSegmentCount(b.link, 4, 2);
        EXPECT_EQ(change.goOn, answer == Answer::Yes);
        EXPECT_FALSE(change.changed);
        EXPECT_EQ(b.port.written(), "\rC\r\rS 2\r\rX\r");
        EXPECT_TRUE(b.dialogs.done());
    }
}

// "U\r" gets the length and the framed standard image. Each framed image sent back is then refused
// four times over. The adjustment message comes before the attempts. Progress shows the 60-second
// warning followed by one line per attempt, and the run ends with the failure dialog and a return
// of false.
TEST(LoggerConfig, SaveGivesUpAfterFourRefusedAttempts) {
    ScriptedBox b;
    Lines view;
    ConfigImage standard = *readStandardConfigImage(b.ws, 316);
    const std::string image(standard.begin(), standard.end());
    b.port.replyTo("U\r", "\r\nLength = 316 BYTES\r\n" + framePacket(image));
    for (int i = 0; i < 4; ++i)
        b.port.replyTo(framePacket(image), "\x06\r\nConfig REJECTED\r\n");
    b.dialogs.expect("Freq 2 PPR changed to 1")
        .expectExactly("Configuration download NOT successful.");
    EXPECT_FALSE(saveLoggerConfig(b.link, 4, wantedConfig(korvalogTest(0), {}), b.ws, view));
    EXPECT_EQ(view.progress,
              (std::vector<std::string>{"May take up to 60 seconds.", "Download attempt 1",
                                        "Download attempt 2", "Download attempt 3",
                                        "Download attempt 4"}));
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done());
}

// A 500-byte image has no standard counterpart. Both saving and comparing name the size in a
// dialog and still leave the menu.
TEST(LoggerConfig, AnImageSizeWithoutAStandardImageIsNamed) {
    for (bool save : {false, true}) {
        ScriptedBox b;
        Lines view;
        b.port.replyTo("U\r", "\r\nLength = 500 BYTES\r\n" + framePacket(std::string(500, '\0')));
        b.dialogs.expectExactly("No standard config file available for Number of Bytes =  500");
        const WantedConfig wanted = wantedConfig(korvalogTest(0), {});
        if (save)
            EXPECT_FALSE(saveLoggerConfig(b.link, 4, wanted, b.ws, view));
        else
            compareLoggerConfig(b.link, 4, wanted, b.ws);
        b.expectMenuLeft();
        EXPECT_TRUE(b.dialogs.done());
    }
}

// After a No, the "M 1" command is never sent. The abort flag is still raised, and the menu is
// still left.
TEST(LoggerConfig, MemoryCheckDeclinedStillLeavesTheMenu) {
    ScriptedBox b;
    Lines view;
    b.dialogs.expectExactly(
        "This command checks the integrity of the Korvalog II's memory (similar to 'Scan "
        "Disk').  This will ERASE ALL RECORDED DATA in the Korvalog II.\r\n\r\nNOTE:  This "
        "process may take up to 10 minutes or more.\r\n\r\nAre you sure you want to "
        "continue?",
        Answer::No, "Continue Checking Memory ?");
    checkLoggerMemory(b.link, view);
    EXPECT_EQ(b.port.written().find("M 1"), std::string::npos);
    EXPECT_TRUE(b.flags.abortRequested) << "the download screen's operation ends";
    b.expectMenuLeft();
    EXPECT_TRUE(b.dialogs.done()) << "no power-cycle advice when nothing was erased";
}

} // namespace
} // namespace kvl
