/*
 * Builds one constant layout record per logger family at compile time and hands out references to
 * them, chosen either by logger-spec type or by the raw header's generation and layout number.
 * Second-generation records start from one shared base and override only the rows that differ;
 * unrecognised inputs fall back to a record instead of failing.
 */
#include "formats/logger_layout.hpp"

namespace kvl {
namespace {

// All three row counts take the channel count; every other field keeps the struct's
// first-generation defaults.
constexpr LoggerLayout firstGeneration(LoggerFamily family, int rows) {
    LoggerLayout l;
    l.family = family;
    l.roleRows = l.comparedRows = l.plotRows = rows;
    return l;
}

constexpr LoggerLayout secondGeneration(LoggerFamily family) {
    LoggerLayout l;
    l.family = family;
    l.secondGeneration = true;
    l.headerSize = kHeaderV2Size;
    l.rateRule = RateRule::SlotClockFreq;
    l.roleRows = l.comparedRows = l.plotRows = 31;
    l.frequencyRows = {2, 5};
    l.timerRows = {kFirstTimerRow, kFirstTimerRow + 9};
    l.wotRows = {26, 29};
    l.lapMarkerRows = {26, 29};
    l.runColumnPerBlock = false;
    l.beaconRow = 0;
    return l;
}

constexpr LoggerLayout quellbox() {
    LoggerLayout l = secondGeneration(LoggerFamily::QuellboxII);
    l.roleRows = 17;
    l.comparedRows = 11;
    l.plotRows = 14;
    l.rpmRows = 2;
    l.wotRows = {3, 11};
    l.weatherRows = {weather_row::Barometer, weather_row::Temperature};
    l.analogSwitches = true;
    return l;
}

constexpr LoggerLayout korvalogEZ() {
    LoggerLayout l = secondGeneration(LoggerFamily::KorvalogEZ);
    l.roleRows = 1;
    l.comparedRows = 4; // as an unknown type: the master-spec comparison never listed this one
    l.plotRows = 1;
    return l;
}

constexpr LoggerLayout unknown() {
    LoggerLayout l = firstGeneration(LoggerFamily::Unknown, 4);
    l.plotRows = 0;
    return l;
}

constexpr LoggerLayout kFirstGen3 = firstGeneration(LoggerFamily::FirstGen3, 3);
constexpr LoggerLayout kFirstGen4 = firstGeneration(LoggerFamily::FirstGen4, 4);
constexpr LoggerLayout kKorvalogII = secondGeneration(LoggerFamily::KorvalogII);
constexpr LoggerLayout kQuellboxII = quellbox();
constexpr LoggerLayout kKorvalogEZ = korvalogEZ();
constexpr LoggerLayout kUnknown = unknown();

} // namespace

// Any type outside the five known values, negatives included, gets the Unknown record.
const LoggerLayout& loggerLayout(int loggerType) {
    switch (loggerType) {
    case logger_type::FirstGen3:
        return kFirstGen3;
    case logger_type::FirstGen4:
        return kFirstGen4;
    case logger_type::KorvalogII:
        return kKorvalogII;
    case logger_type::QuellboxII:
        return kQuellboxII;
    case logger_type::KorvalogEZ:
        return kKorvalogEZ;
    default:
        return kUnknown;
    }
}

// Layout numbers other than 1 and 2 fall back to the base second-generation record.
const LoggerLayout& loggerLayoutOfHeader(bool secondGeneration, int secondGenLayout) {
    if (!secondGeneration) return kFirstGen4;
    switch (secondGenLayout) {
    case 1:
        return kQuellboxII;
    case 2:
        return kKorvalogEZ;
    default:
        return kKorvalogII;
    }
}

const LoggerLayout& loggerLayout(const RawHeader& header) {
    return loggerLayoutOfHeader(header.secondGeneration, header.secondGenLayout);
}

// Row 0 is excluded so that the second-generation beaconRow of 0 never marks a row; in a
// first-generation file row 3 holds beacon marks only while FreqHz3 is -99.
bool isLapBeaconRow(const RawHeader& header, int row) {
    return row != 0 && row == loggerLayout(header).beaconRow && header.v1.FreqHz3 == kNoReading;
}

} // namespace kvl
