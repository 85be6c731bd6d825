#pragma once
// What a channel's 'Sensor and Calibration' text means: the count scale of the channel, the
// sensor catalogue, the user's linear specs, the correction suffix and the thermocouple letter.

#include <optional>
#include <string>
#include <string_view>

namespace kvl {

// value = a0 + a1·c + a2·c² + a3·c³ with c in counts, unless a marker below says otherwise.
struct SensorCalibration {
    double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    std::string units;

    bool operator==(const SensorCalibration&) const = default;
};

// a2 of the "Std 150-230 Deg" sender: readings out of its working range are clamped.
inline constexpr double kClampedSenderMarker = -9999;
// Units of the flow sensors, whose columns use the square-root flow rule.
inline constexpr std::string_view kFlowUnits = "ObsCFM";

// 1000 (200 counts per volt) for the layout's RPM rows (rows 1-5, or 1-2 of the 14-row layout);
// else 4096. `secondGenLayout` is the raw header's layout number, 0 for the first generation too.
int countScale(int dataRow, int secondGenLayout);

// The first three offsets of the weather-station calibration.
struct WeatherOffsets {
    double barometer = 0, temperature = 0, humidity = 0;
};

// Everything besides the text that decides an interpretation.
struct SensorContext {
    int dataRow = 6;
    int secondGenLayout = 0;      // the raw header's, 0 for the first generation too
    bool allowCorrection = false; // preference "Allow Correction in Calibration of ..."
    bool downloading = false;
    WeatherOffsets weather;
    double fuelSpecificGravity = 0; // of the engine specs; 0 or less means 0.7
};

// The five fields of the user's linear specs as the calibration page shows them.
struct UserSpecs {
    std::string units;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::optional<double> fullScale; // volts of the input (5 or 10); none: x1, x2 are counts
};

// Where the numbers of a user-specs text begin (1-based, as stored texts count), or 0 when the
// text is not user specs: "Cstm" 5, the shocks, "Steering", "Throttle" 9, "Brake" 6, "DynoTq" 7.
int userSpecsStart(std::string_view text);

// Reads "x1-x2(fs)=y1-y2 units" from the text of a user-specs sensor (correction suffix removed).
UserSpecs parseUserSpecs(std::string_view text);

// The stored text: prefix ("Cstm ", "RF Shock ", ...), x1 "-" x2, "(fs)" when set, "=" y1 "-" y2,
// a blank and the units. A negative value is written with a blank before its minus.
std::string userSpecsText(std::string_view prefix, const UserSpecs& specs);

// a1 = (y2 − y1)/(x2 − x1), a0 = y2 − x2·a1, x in counts. Equal inputs give a flat line at y2
// rather than a division by zero.
SensorCalibration userSpecsCalibration(const UserSpecs& specs);

// The text split from its trailing correction: " (corr: k)", or for thermocouples a plain "(k)".
struct CorrectionSplit {
    std::string text; // without the suffix
    std::optional<double> correction;
};
CorrectionSplit splitCorrection(std::string_view text, bool plainNumberToo = false);

// The text with its correction replaced by k: " (corr: " + k as "####.###" + ")".
std::string withCorrection(std::string_view text, double k);

// The position in the alphabet of a thermocouple's "[X]" type letter (after a blank), 0 for none.
int thermocoupleLetter(std::string_view text);
// The text as shown: the " [X]" type letter removed.
std::string sensorDisplayName(std::string_view text);

// The sensor interpreter: the first catalogue rule that matches the text wins; a text that matches
// none gives all-zero coefficients. `saveTo` receives the user specs of a user-specs text.
SensorCalibration interpretSensor(std::string_view text, const SensorContext& context,
                                  UserSpecs* saveTo = nullptr);

// Data names reserved for the program's own analysis ("Exh #", "Head Temp", "Eng Intake Air").
bool isReservedDataName(std::string_view name);
inline constexpr std::string_view kReservedDataNameMessage =
    "You can not use the phrases 'Exh #', 'Head Temp', or 'Eng Intake Air' for names as these are "
    "reserved by the program for special analysis.  Please change your Data Name.";

} // namespace kvl
