#pragma once
// What sets the logger families apart, one record each: the channel rows a family offers, where
// its rows live in the raw data file and how their rates are found. Code that depends on the
// family asks the record instead of switching on the logger type or the header's layout number.

#include "formats/raw_header.hpp"

#include <cstddef>
#include <cstdint>

namespace kvl {

inline constexpr int16_t kNoReading = -99; // first generation: the logger saw no pulse
inline constexpr int kFirstTimerRow = 30;  // rows from here on are the lap-timer slots

// Values of logger_spec::LoggerType.
namespace logger_type {
inline constexpr int FirstGen3 = 0, FirstGen4 = 1, KorvalogII = 2, QuellboxII = 3, KorvalogEZ = 4;
}

enum class LoggerFamily { FirstGen3, FirstGen4, KorvalogII, QuellboxII, KorvalogEZ, Unknown };

// How a row's sample rate follows from the header.
enum class RateRule {
    BlockFreqHz,   // FreqHz1, or the block's own FreqHz2 / FreqHz3 when it is neither 0 nor -99
    SlotClockFreq, // Clock ÷ Freq of the row's slot
};

// Rows first … last; empty when last < first.
struct RowRange {
    int first = 0, last = -1;
    bool contains(int row) const { return row >= first && row <= last; }
    bool operator==(const RowRange&) const = default;
};

// Rows of the internal weather station.
namespace weather_row {
inline constexpr int Barometer = 12, Humidity = 13, Temperature = 14;
}

struct LoggerLayout {
    LoggerFamily family = LoggerFamily::Unknown;
    bool secondGeneration = false;
    std::size_t headerSize = kHeaderV1Size;
    RateRule rateRule = RateRule::BlockFreqHz;

    // Three counts of rows from 1 on that differ by design: the rows the channel roles (speed,
    // engine, dyno) are looked for in, the rows compared with the master specs, and the rows
    // listed among the plot types.
    int roleRows = 4;
    int comparedRows = 4;
    int plotRows = 0;

    // Rows 1 … rpmRows are the RPM slots of a second-generation file; their counts (and every
    // first-generation block's) are on the 1000 scale, the other rows on the 4096 scale.
    int rpmRows = 5;
    // Rows from 2 on that may carry a frequency channel such as a fuel-flow meter.
    RowRange frequencyRows{2, 4};
    // Rows holding the lap-timer slots, one slot per row.
    RowRange timerRows;
    // Rows searched for a WOT switch, and for a lap marker ("2…" sensor) of a second-generation
    // file.
    RowRange wotRows{3, 3};
    RowRange lapMarkerRows;
    // Rows of the internal weather station, where the family has one.
    RowRange weatherRows;
    // The recording switch and WOT switch are read through an analog input.
    bool analogSwitches = false;
    // Runs hold one sample column per recorded block (the header's Channels), else one column.
    bool runColumnPerBlock = true;
    // The block that holds lap-beacon marks instead of a signal when the header's FreqHz3 is -99.
    int beaconRow = 3;
};

// The record of a logger type (logger spec LoggerType); an unknown type gets the Unknown record.
const LoggerLayout& loggerLayout(int loggerType);

// The record a raw data header describes. The header does not tell the first generation's 3- and
// 4-channel loggers apart; it gives the 4-channel record, and the two agree on everything the
// header decides (header size, rate rule, rows in the file, run columns).
const LoggerLayout& loggerLayout(const RawHeader& header);

// The same from the header's Product text as recogniseProduct reads it; layout 0 with
// secondGeneration false is the first generation.
const LoggerLayout& loggerLayoutOfHeader(bool secondGeneration, int secondGenLayout);

// Whether `row` holds lap-beacon marks rather than a signal in the file of `header`.
bool isLapBeaconRow(const RawHeader& header, int row);

} // namespace kvl
