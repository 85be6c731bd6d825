/*
 * Tests reading and writing RPM calibration texts. parseEngineText reads an engine line into
 * cylinders, stroke, magnets, multiplier and pulses per revolution. enginePulsesPerRev and
 * engineFilterOff read the same text for the download path. ignitionText, dynoEngineText and
 * frequencyText write texts that must parse back. readPulsesSetup gathers the engine row and four
 * frequency rows of a channel table, and toPulseSetup turns that into doubles.
 */
#include "processing/rpm_channels.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(EngineText, CalculationMenuParse) {
    const struct {
        const char* text;
        bool dyno;
        double cylinders, stroke, magnets, multiplier, ppr;
        bool filterOff;
    } cases[] = {
        {"8 Cylinder,  4 Stroke", false, 8, 4, 1, 1, 4, false},
        {"2 Cylinder,  2 Stroke", false, 2, 2, 1, 1, 2, false},
        {"12 Cylinder,  4 Stroke, Filtering OFF", false, 12, 4, 1, 1, 6, true},
        {"6 Cylinder,  4 Stroke x2", false, 6, 4, 1, 2, 3, false},
        {"Dyno, 4 Magnets (7000)", true, 1, 2, 4, 7000, 4, false},
        {"Dyno, 12 Magnets", true, 1, 2, 12, 1, 12, false},
        {"Dyno, 1 Magnets (7000", true, 1, 2, 1, 1, 1, false},
        {"Dyno", true, 1, 2, 1, 1, 1, false},
        {"", false, 1, 4, 1, 1, 0.5, false},
        {"8 Cylinder,  ? Stroke", false, 8, 4, 1, 1, 4, false}, // no stroke: 4, not a /0
        {"Stroke", false, 1, 4, 1, 1, 0.5, false},
    };
    // Ignition pulses per revolution are cylinders × 2 / stroke, so 12 cylinders and 4 strokes
    // give 6; an "x2" suffix sets the multiplier without changing that. A dyno line gives one
    // pulse per magnet, and a closed "(7000)" becomes the multiplier while an unclosed one is
    // ignored. Empty text falls back to 1 cylinder and 4 strokes, giving 0.5.
    for (const auto& c : cases) {
        EngineSetup s = parseEngineText(c.text);
        EXPECT_EQ(c.dyno, s.dyno) << c.text;
        EXPECT_EQ(c.cylinders, s.cylinders) << c.text;
        EXPECT_EQ(c.stroke, s.stroke) << c.text;
        EXPECT_EQ(c.magnets, s.magnets) << c.text;
        EXPECT_EQ(c.multiplier, s.multiplier) << c.text;
        EXPECT_EQ(c.ppr, s.pulsesPerRev) << c.text;
        EXPECT_EQ(c.filterOff, s.filteringOff) << c.text;
    }
}

TEST(EngineText, DownloadParse) {
    const struct {
        const char* text;
        bool halfRate;
        double ppr;
    } cases[] = {
        {"8 Cylinder,  4 Stroke", false, 4},
        {"8 Cylinder,  4 Stroke", true, 2},
        {"2 Cylinder,  2 Stroke", false, 2},
        {"6 cylinder, 4 stroke", false, 3},
        {"Dyno, 4 Magnets (7000)", false, 4},
        {"Dyno, 4 Magnets (7000)", true, 4},
        {"Dyno, 60 Magnets", false, 60},
        {"Dyno", false, 1},
        {"", false, 0},
    };
    // Half rate halves ignition pulses (8 cylinders, 4 strokes: 4 → 2) but leaves dyno magnets
    // alone. Lowercase words parse too, and empty text gives 0 here rather than the 0.5 of the
    // menu parse.
    for (const auto& c : cases)
        EXPECT_EQ(c.ppr, enginePulsesPerRev(c.text, c.halfRate)) << c.text << " " << c.halfRate;
    EXPECT_TRUE(engineFilterOff("8 Cylinder,  4 Stroke, filtering off"));
    EXPECT_FALSE(engineFilterOff("8 Cylinder,  4 Stroke"));
}

TEST(EngineText, EditorTextsReadBack) {
    EXPECT_EQ("8 Cylinder,  4 Stroke", ignitionText(8, 4));
    EXPECT_EQ("1 Cylinder,  2 Stroke, Filtering OFF", ignitionText(1, 2, true));
    EXPECT_EQ("Dyno, 1 Magnets (7000)", dynoEngineText(1, 7000));
    EXPECT_EQ("Dyno, 3 Magnets", dynoEngineText(3));
    // Every pair must survive a round trip through both parsers, e.g. 16 cylinders and 2 strokes
    // give 16.
    for (int cylinders : {1, 4, 8, 12, 16})
        for (int stroke : {2, 4}) {
            std::string text = ignitionText(cylinders, stroke);
            EXPECT_DOUBLE_EQ(cylinders * 2.0 / stroke, parseEngineText(text).pulsesPerRev) << text;
            EXPECT_DOUBLE_EQ(cylinders * 2.0 / stroke, enginePulsesPerRev(text, false)) << text;
        }
    EXPECT_EQ(24, parseEngineText(dynoEngineText(24, 9000)).magnets);
}

TEST(FrequencyText, MagnetsFourCharactersAfterRpm) {
    // One magnet is written in the singular.
    EXPECT_EQ("Rear Wheel RPM, 4 Magnets", frequencyText("Rear Wheel", 4));
    EXPECT_EQ("Front Wheel RPM, 1 Magnet", frequencyText("Front Wheel", 1));
    const struct {
        const char* text;
        int magnets;
    } cases[] = {
        {"Rear Wheel RPM, 4 Magnets", 4},
        {"Front Wheel RPM, 1 Magnet", 1},
        {"Dyno Wheel rpm, 60 Magnets", 60},
        {"Std Frequency (Hz)", 0},
        {"Shaft RPM", 0},
        {"X RPM, 99999 Magnets", 32767},
        {"X RPM, -4 Magnets", 0},
        {"", 0},
    };
    // Texts without RPM or without a count give 0, and a count too large for 16 bits is capped at
    // 32767. A negative count reads as 0, and "rpm" matches in lower case.
    for (const auto& c : cases)
        EXPECT_EQ(c.magnets, frequencyMagnets(c.text)) << c.text;
}

TEST(PulsesTable, ReadsTheEngineAndFourFrequencyRows) {
    ChannelTable channels{};
    channels[1].sensorCalibration = "8 Cylinder,  4 Stroke, Filtering OFF";
    channels[2].sensorCalibration = "Driveshaft RPM, 2 Magnets";
    channels[3].sensorCalibration = "Front Wheel RPM, 1 Magnet";
    channels[4].sensorCalibration = "Std Frequency (Hz)";
    channels[5].sensorCalibration = "Rear Wheel RPM, 8 Magnets";
    // With half rate, 8 cylinders and 4 strokes give 4, halved to 2. Entry i of magnets holds
    // channel i + 1, so the engine's entry is 0, as is the Std Frequency row's.
    PulsesTable t = readPulsesSetup(channels, true);
    EXPECT_EQ(2.0f, t.enginePPR);
    EXPECT_TRUE(t.engineFilterOff);
    EXPECT_EQ((std::array<int, 5>{0, 2, 1, 0, 8}), t.magnets);
    PulseSetup setup = toPulseSetup(t);
    EXPECT_EQ(2.0, setup.enginePPR);
    // toPulseSetup keeps the four frequency entries and drops the engine's.
    EXPECT_EQ((std::array<double, 4>{2, 1, 0, 8}), setup.channelPPR);

    channels[1].sensorCalibration = "1e300 Cylinder";
    // A huge cylinder count is capped at 1e6 pulses per revolution.
    EXPECT_EQ(1.0e6f, readPulsesSetup(channels, false).enginePPR);
}

} // namespace
} // namespace kvl
