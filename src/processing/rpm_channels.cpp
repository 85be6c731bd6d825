/*
 * Parses and builds the sensor texts of the engine and frequency (RPM) channels. The engine text
 * yields cylinders, stroke, multiplier and pulses per revolution, or magnets for a dyno; a
 * frequency text yields magnets from the number after "RPM". readPulsesSetup applies the parsers
 * to a channel table (row 1 engine, rows 2–5 frequency) and toPulseSetup copies the result. The
 * text builders write forms that the parsers read back.
 */
#include "processing/rpm_channels.hpp"

#include "base/text.hpp"
#include "processing/text_match.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

// The two characters that begin three before `mark` (as in "12 Magnets"), trimmed; npos-safe.
std::string twoBefore(std::string_view text, std::size_t mark) {
    // Example: in "12 Magnets", mark is 3, so the slice is "12". When mark is below 3, the slice
    // starts at 0 and is at most mark characters long.
    std::size_t begin = mark >= 3 ? mark - 3 : 0;
    return trim(text.substr(begin, std::min<std::size_t>(2, mark - begin)));
}

int wholeClamped(double value, int low, int high) {
    // NaN or any value at or below low gives low; values in range are truncated toward zero.
    if (!(value > low)) return low;
    if (value >= high) return high;
    return static_cast<int>(value);
}

} // namespace

EngineSetup parseEngineText(std::string_view text) {
    EngineSetup setup;
    setup.filteringOff = engineFilterOff(text);
    if (contains(text, "Dyno")) {
        setup.dyno = true;
        // Dyno texts fix the stroke at 2, take the magnet count from just before "Magnet" (1 when
        // absent) and take a multiplier from after '(' only when a ')' follows.
        setup.stroke = 2;
        std::size_t mark = text.find("Magnet");
        setup.magnets = mark == std::string_view::npos ? 1 : numberAtStart(twoBefore(text, mark));
        std::size_t open = text.find('(');
        if (open != std::string_view::npos && text.find(')', open) != std::string_view::npos)
            setup.multiplier = numberAtStart(text.substr(open + 1));
        setup.pulsesPerRev = setup.magnets;
        return setup;
    }
    std::size_t cyl = text.find("Cyl");
    if (cyl != std::string_view::npos) {
        // Cylinders come from the last word before "Cyl": in "8 Cylinder,  4 Stroke" the text
        // before is "8 ", trimmed to "8".
        std::string_view before = text.substr(0, cyl);
        while (!before.empty() && before.back() == ' ')
            before.remove_suffix(1);
        std::size_t blank = before.find_last_of(' ');
        setup.cylinders =
            numberAtStart(blank == std::string_view::npos ? before : before.substr(blank + 1));
    }
    std::size_t stroke = text.find("Stroke");
    // In "  4 Stroke" the two characters starting three before "S" are " 4", which trims to "4".
    if (stroke != std::string_view::npos) setup.stroke = numberAtStart(twoBefore(text, stroke));
    // A stroke that is not a number would divide by zero; the engine is then taken as 4-stroke.
    if (!(setup.stroke > 0)) setup.stroke = 4;
    // The first 'x' anywhere in the text is used; a zero or non-numeric value keeps the default
    // multiplier.
    std::size_t x = text.find('x');
    if (x != std::string_view::npos) {
        double m = numberAtStart(text.substr(x + 1));
        if (m != 0) setup.multiplier = m;
    }
    // Example: 8 cylinders, 4 stroke gives 8·2/4 = 4 pulses per revolution.
    setup.pulsesPerRev = setup.cylinders * 2 / setup.stroke;
    return setup;
}

double enginePulsesPerRev(std::string_view text, bool halfRate) {
    if (contains(text, "Dyno")) {
        std::size_t mark = text.find("Magnet");
        return mark == std::string_view::npos ? 1 : numberAtStart(twoBefore(text, mark));
    }
    // Non-dyno texts take the leading number, halve it for "4 STROKE" and halve it again for half
    // rate: "8 Cylinder,  4 Stroke" gives 4, or 2 at half rate.
    double ppr = numberAtStart(text);
    if (contains(toUpper(text), "4 STROKE")) ppr /= 2;
    if (halfRate) ppr /= 2;
    return ppr;
}

bool engineFilterOff(std::string_view text) {
    return contains(toUpper(text), "FILTERING OFF");
}

std::string ignitionText(int cylinders, int stroke, bool filteringOff) {
    std::string text =
        std::to_string(cylinders) + " Cylinder,  " + std::to_string(stroke) + " Stroke";
    if (filteringOff) text += ", Filtering OFF";
    return text;
}

std::string dynoEngineText(int magnets, std::optional<double> number) {
    std::string text = "Dyno, " + std::to_string(magnets) + " Magnets";
    if (number) text += " (" + plainNumber(*number) + ")";
    return text;
}

std::string frequencyText(std::string_view dataName, int magnets) {
    return std::string(dataName) + " RPM, " + formatNumber(magnets, "#0") + " Magnet" +
           (magnets == 1 ? "" : "s");
}

int frequencyMagnets(std::string_view text) {
    std::string uc = toUpper(text);
    std::size_t at = uc.find("RPM");
    if (at == std::string::npos) return 0;
    // Skips "RPM" and the character after it: "Name RPM, 12 Magnets" leaves " 12 Magnets". The
    // result is clamped to 0 … 32767.
    std::string_view rest = at + 4 <= text.size() ? text.substr(at + 4) : std::string_view{};
    return wholeClamped(numberAtStart(rest), 0, 32767);
}

PulsesTable readPulsesSetup(const ChannelTable& channels, bool halfRate) {
    PulsesTable table;
    const std::string& engine = channels[1].sensorCalibration;
    // Bounded so that an absurd text cannot overflow the single-precision field.
    table.enginePPR =
        static_cast<float>(std::clamp(enginePulsesPerRev(engine, halfRate), -1.0e6, 1.0e6));
    table.engineFilterOff = engineFilterOff(engine);
    // magnets[1..4] come from channel rows 2–5; magnets[0] is not set.
    for (int i = 1; i <= 4; ++i)
        table.magnets[static_cast<std::size_t>(i)] =
            frequencyMagnets(channels[static_cast<std::size_t>(i + 1)].sensorCalibration);
    return table;
}

PulseSetup toPulseSetup(const PulsesTable& table) {
    PulseSetup setup;
    setup.enginePPR = table.enginePPR;
    // Shifts by one: channelPPR[0..3] takes magnets[1..4].
    for (std::size_t i = 0; i < 4; ++i)
        setup.channelPPR[i] = table.magnets[i + 1];
    return setup;
}

} // namespace kvl
