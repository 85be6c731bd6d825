#pragma once
// The check of a test recorded with the internal weather station: its weather channels' averages
// either become the test's weather, or, when they look like sensors that are not there, the
// station is turned off for the test and typical weather is filled in.

#include "formats/logger_layout.hpp"
#include "processing/sensor_calibration.hpp"

namespace kvl {

struct TestRecord;
struct Workspace;

// Logger spec 1 (weather station choice): the internal weather station of the streaming box.
inline constexpr int kInternalWeatherStation = 3;

struct WeatherAverages {
    double barometer = 0;   // inches of mercury
    double humidity = 0;    // %
    double temperature = 0; // °F
};

bool recordedWithInternalWeatherStation(const TestRecord& test);

// The averages of the weather rows over the current test's whole recording (its raw header in
// memory), converted as every channel is; missing (-99) samples are left out, and a row without
// a sample averages 0.
WeatherAverages weatherChannelAverages(Workspace& ws, const WeatherOffsets& offsets = {});

// A barometer outside 24 … 33, a humidity outside 0 … 130 or a temperature outside 33 … 150.
bool weatherReadingsSuspicious(const WeatherAverages& averages);

enum class WeatherCheck {
    ReadingsUsed,     // in range: the averages are the test's weather
    ReadingsKept,     // suspicious, but the user kept them
    StationTurnedOff, // suspicious: station off, typical weather filled in, test saved
};

// Asks about suspicious readings and sets the test conditions as the answer says.
WeatherCheck checkInternalWeatherStation(Workspace& ws, const WeatherAverages& averages);

} // namespace kvl
