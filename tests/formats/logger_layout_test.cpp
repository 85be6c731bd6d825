/*
 * Checks that the family record found from a logger type agrees with the one chosen from a raw
 * header built for that family's product text. It also checks how header rows map to RPM, analog,
 * timer or block slots, their sample rates and the first-generation lap-beacon block. `headerOf`
 * turns a product string into a header through `recogniseProduct` and the raw fixtures, and each
 * table row lists what both lookups must report.
 */
#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"

#include "support/raw_fixtures.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::firstGenHeader;
using testing::secondGenHeader;

// Builds a header whose generation and second-generation layout come from
// `recogniseProduct(product)`. Second-generation headers get the fixture for that layout at
// `rate`. First-generation headers get one without the lap-beacon marker.
RawHeader headerOf(const std::string& product, int rate) {
    RawHeader h;
    const Generation g = recogniseProduct(product);
    h.secondGeneration = g.secondGeneration;
    h.secondGenLayout = g.secondGenLayout;
    if (g.secondGeneration) {
        h.v2 = secondGenHeader(g.secondGenLayout, rate);
    } else {
        h.v1 = firstGenHeader(static_cast<int16_t>(rate), false);
        // Five channels; the first-generation expectation of five run columns further down is made
        // against this count.
        h.v1.Channels = 5;
    }
    return h;
}

// One logger family as seen by type and by header. The two can differ, so both are listed.
struct FamilyCase {
    int loggerType;
    const char* product; // what the family's downloads write
    // `headerFamily` is what the header alone selects. Both first-generation types write the same
    // product text, so either one's header selects FirstGen4.
    LoggerFamily family, headerFamily;
    std::size_t headerSize;
    // Role, compared and plot row counts; QuellboxII (17/11/14) and KorvalogEZ (1/4/1) are where
    // the three diverge.
    int roleRows, comparedRows, plotRows;
    // RPM rows are 5 in every family except QuellboxII, which has 2.
    int rpmRows;
};

// The three row counts differ by design; a merge that reuses one for another shows here.
const FamilyCase kFamilies[] = {
    {logger_type::FirstGen3, "Korva-Log v1.1 ", LoggerFamily::FirstGen3, LoggerFamily::FirstGen4,
     kHeaderV1Size, 3, 3, 3, 5},
    {logger_type::FirstGen4, "Korva-Log v1.1 ", LoggerFamily::FirstGen4, LoggerFamily::FirstGen4,
     kHeaderV1Size, 4, 4, 4, 5},
    {logger_type::KorvalogII, "Korva-Log v2.38", LoggerFamily::KorvalogII, LoggerFamily::KorvalogII,
     kHeaderV2Size, 31, 31, 31, 5},
    {logger_type::QuellboxII, "Korva-Log v21.1", LoggerFamily::QuellboxII, LoggerFamily::QuellboxII,
     kHeaderV2Size, 17, 11, 14, 2},
    {logger_type::KorvalogEZ, "Korva-Log v22.1", LoggerFamily::KorvalogEZ, LoggerFamily::KorvalogEZ,
     kHeaderV2Size, 1, 4, 1, 5},
};

TEST(LoggerLayout, TypeAndHeaderChooseTheSameFamilyRecord) {
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.product);
        const LoggerLayout& byType = loggerLayout(c.loggerType);
        EXPECT_EQ(c.family, byType.family);
        EXPECT_EQ(c.roleRows, byType.roleRows);
        EXPECT_EQ(c.comparedRows, byType.comparedRows);
        EXPECT_EQ(c.plotRows, byType.plotRows);

        const RawHeader h = headerOf(c.product, 100);
        const LoggerLayout& byHeader = loggerLayout(h);
        EXPECT_EQ(c.headerFamily, byHeader.family);
        // Whatever the header decides, the two records agree on.
        for (const LoggerLayout* l : {&byType, &byHeader}) {
            EXPECT_EQ(c.headerSize, l->headerSize);
            EXPECT_EQ(c.rpmRows, l->rpmRows);
            EXPECT_EQ(h.secondGeneration, l->secondGeneration);
            EXPECT_EQ(!h.secondGeneration, l->runColumnPerBlock);
        }
        const std::string encoded = h.secondGeneration ? h.v2.encode() : h.v1.encode();
        // `headerSize` must equal the encoded header length, the number of bytes the header takes
        // on disk.
        EXPECT_EQ(encoded.size(), byHeader.headerSize);
        // One run column for a second-generation header, five (one per block) for a
        // first-generation one.
        EXPECT_EQ(h.secondGeneration ? 1u : 5u, runColumns(h));
    }
}

TEST(LoggerLayout, UnknownTypeOffersNoPlotRowsButComparesFour) {
    // Types outside the table, on both sides, fall back to the Unknown record.
    for (int type : {-1, 5, 99}) {
        const LoggerLayout& l = loggerLayout(type);
        EXPECT_EQ(LoggerFamily::Unknown, l.family) << type;
        EXPECT_EQ(4, l.roleRows) << type;
        EXPECT_EQ(4, l.comparedRows) << type;
        EXPECT_EQ(0, l.plotRows) << type;
    }
}

// Second generation: rows 1 … rpmRows are RPM slots, the next row is analog slot 1 with its own
// Clock ÷ Freq, rows 30-39 are timer slots 1-10 and nothing lies beyond.
TEST(LoggerLayout, SecondGenerationRowsFollowTheFamilysSlots) {
    for (const FamilyCase& c : kFamilies) {
        RawHeader h = headerOf(c.product, 500);
        if (!h.secondGeneration) continue;
        SCOPED_TRACE(c.product);
        // Analog slot 1 gets its own divisor, 16000000 / 64000 = 250 Hz, while the RPM slots keep
        // the 500 Hz asked for above.
        h.v2.analog.Freq[0] = 16000000 / 250;
        // 5 for KorvalogII and KorvalogEZ, 2 for QuellboxII, so the analog block starts at row 6
        // or row 3.
        const int lastRpm = loggerLayout(h).rpmRows;

        const RowSlot rpm = rowSlot(h, lastRpm);
        EXPECT_EQ(SlotGroup::Rpm, rpm.group);
        EXPECT_EQ(lastRpm, rpm.index);
        EXPECT_EQ(500, channelRate(h, lastRpm));

        const RowSlot analog = rowSlot(h, lastRpm + 1);
        EXPECT_EQ(SlotGroup::Analog, analog.group);
        EXPECT_EQ(1, analog.index);
        EXPECT_EQ(250, channelRate(h, lastRpm + 1));

        // Whatever the family, row 29 is still analog, rows 30-39 are the ten timers, row 40 is
        // nothing and timers have no rate.
        EXPECT_EQ(SlotGroup::Analog, rowSlot(h, 29).group);
        EXPECT_EQ(SlotGroup::Timer, rowSlot(h, 30).group);
        EXPECT_EQ(10, rowSlot(h, 39).index);
        EXPECT_EQ(SlotGroup::None, rowSlot(h, 40).group);
        EXPECT_EQ(0, channelRate(h, 30));
        // Only a first-generation header can have a lap-beacon row.
        EXPECT_FALSE(isLapBeaconRow(h, 3));
    }
}

// First generation: a block has its own FreqHz unless it is 0 or the -99 that makes block 3 the
// lap-beacon block, which then runs at FreqHz1.
TEST(LoggerLayout, FirstGenerationRatesAndBeaconBlock) {
    RawHeader h;
    // `true` puts the -99 marker in FreqHz3, which makes block 3 the lap-beacon block.
    h.v1 = firstGenHeader(100, true);
    h.v1.FreqHz2 = 50;
    EXPECT_EQ(RateRule::BlockFreqHz, loggerLayout(h).rateRule);
    EXPECT_EQ(100, channelRate(h, 1));
    EXPECT_EQ(50, channelRate(h, 2));
    // FreqHz3 holds the marker, so block 3 falls back to FreqHz1's 100.
    EXPECT_EQ(100, channelRate(h, 3));
    EXPECT_TRUE(isLapBeaconRow(h, 3));
    EXPECT_FALSE(isLapBeaconRow(h, 2));
    EXPECT_EQ(SlotGroup::Block, rowSlot(h, 3).group);
    // Only rows 1-3 are blocks in this header; row 4 and the second-generation timer rows have no
    // slot.
    EXPECT_EQ(SlotGroup::None, rowSlot(h, 4).group);
    EXPECT_EQ(SlotGroup::None, rowSlot(h, 30).group);

    // A real rate in FreqHz3 replaces the marker: block 3 runs at 25 and stops being the beacon
    // block.
    h.v1.FreqHz3 = 25;
    EXPECT_EQ(25, channelRate(h, 3));
    EXPECT_FALSE(isLapBeaconRow(h, 3));
}

} // namespace
} // namespace kvl
