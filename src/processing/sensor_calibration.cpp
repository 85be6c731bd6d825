/*
 * Turns a sensor's description text into a calibration polynomial (a0 to a3 plus units) for its
 * raw counts. interpretSensor picks the count scale from the data row and strips a trailing
 * "(corr: k)" correction, or for thermocouples also a bare "(k)". It then sends weather rows to
 * their fixed sets, parses user-spec texts into a two-point line, and passes everything else
 * through an ordered catalogue of text tests where the first match wins. The correction is added
 * to a0. The remaining functions write specs and corrections back into text and read the " [X]"
 * type letter.
 */
#include "processing/sensor_calibration.hpp"

#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "processing/text_match.hpp"

#include <cmath>

namespace kvl {
namespace {

// User-spec volt inputs become counts as volts × 4096 / full scale, so 2.5 V of a 5 V full scale
// is 2048 counts.
constexpr double kCountsPerFullScale = 4096;
// splitCorrection looks for this marker and withCorrection writes it; the correction number
// follows it, up to the closing ")".
constexpr std::string_view kCorrOpen = " (corr: ";

// The number that follows `marker`'s first occurrence (0 when there is none).
double numberAfter(std::string_view text, std::string_view marker) {
    std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return 0;
    return numberAtStart(text.substr(at + marker.size()));
}

// The number between "(x" and the next ")".
double factorOf(std::string_view text) {
    std::size_t at = text.find("(x");
    if (at == std::string_view::npos) return 0;
    std::string_view rest = text.substr(at + 2);
    // Only the text up to ")" is read, so "(x2.5)" gives 2.5; without a ")" the whole rest is
    // read.
    return numberAtStart(rest.substr(0, rest.find(')')));
}

// Reads one number and moves past it; leading blanks are skipped.
double takeNumber(std::string_view& text) {
    std::size_t begin = text.find_first_not_of(' ');
    // Empty or all-blank text is consumed entirely and gives 0.
    if (begin == std::string_view::npos) {
        text = {};
        return 0;
    }
    text.remove_prefix(begin);
    // Only the number's own characters are consumed, so a following "-", "(" or unit stays for the
    // next step.
    std::size_t length = numberTextLength(text);
    double value = numberAtStart(text.substr(0, length));
    text.remove_prefix(length);
    return value;
}

// Moves past the next `c` when it is the next non-blank character.
void skip(std::string_view& text, char c) {
    std::size_t begin = text.find_first_not_of(' ');
    // Any other character leaves the text untouched, its leading blanks included.
    if (begin != std::string_view::npos && text[begin] == c) text.remove_prefix(begin + 1);
}

// A straight line a0 + a1·count; a2 and a3 are not set here.
SensorCalibration linear(double a0, double a1, std::string units = {}) {
    SensorCalibration cal;
    cal.a0 = a0;
    cal.a1 = a1;
    cal.units = std::move(units);
    return cal;
}

// The weather-station rows of the 14-row layout.
// `ownCorrection`, when given, is added instead of the calibration offset; the barometer's
// coefficient set still follows its calibration offset.
SensorCalibration weatherChannel(int row, const WeatherOffsets& offsets,
                                 std::optional<double> ownCorrection) {
    SensorCalibration cal;
    double offset = 0;
    // Weather rows are told apart by number: 14, 12, and any other weather row takes the third
    // set.
    if (row == 14) {
        cal = linear(22, 0.1125);
        offset = offsets.temperature;
    } else if (row == 12) {
        // The barometer offset picks the coefficient set only when it lies strictly between −4 and
        // −2: −3 takes the first set, while −2 and −4 take the second.
        if (offsets.barometer > -4 && offsets.barometer < -2)
            cal = linear(7.231657404071605, 0.0068014028059350294);
        else
            cal = linear(3.115421187226478, 0.0080105410825457);
        offset = offsets.barometer;
    } else {
        double a1 = 0.03937752016129032, a0 = -25.806451612903228;
        // The third set is derived from the base pair: a1 = 1.45 × 0.0393775… ≈ 0.0570974, and a0
        // = −25.8065 + 0.45 × (−33.8065) + 2 ≈ −39.0194.
        a1 = 1.45 * a1;
        a0 = a0 + 0.45 * (a0 - 8) + 2;
        cal = linear(a0, a1);
        offset = offsets.humidity;
    }
    // An own correction, even 0, replaces the row's offset entirely; without one the offset is
    // added.
    cal.a0 += ownCorrection.value_or(offset);
    return cal;
}

SensorCalibration thermocouple(std::string_view text, int scale) {
    // At count scale 1000 the type letter is ignored.
    if (scale == 1000) return linear(32, 1.565, "DegF");
    // The letter's alphabet position picks the set (B = 2, D = 4, E = 5); any other letter, or
    // none, takes the default.
    switch (thermocoupleLetter(text)) {
    case 2:
        return linear(-42, 2162.0 / 4095, "DegF");
    case 4:
        return linear(-20, 2048.0 / 4095, "DegF");
    case 5:
        return linear(32, 1800.0 / 4095, "DegF");
    default:
        return linear(36, 2053.0 / 4095, "DegF");
    }
}

// Resistance sensors: polynomials in volts, stored per count.
SensorCalibration rtd(std::string_view text) {
    // k is the volts of one count (5/4096). Multiplying each coefficient by the matching power of
    // k turns the volt polynomial into one that takes counts directly.
    constexpr double k = 0.001220703125;
    double b[4] = {0, 0, 0, 0};
    bool known = true;
    if (!contains(text, "PSI")) {
        if (contains(text, "Std RTD Air Temp"))
            b[0] = 274, b[1] = -107.1, b[2] = 26.23, b[3] = -3.17;
        else
            b[0] = 306.2, b[1] = -103.27, b[2] = 20.97, b[3] = -2.4531;
    } else {
        // The number after "Std RTD " picks a quadratic set; any other range returns a
        // default-constructed calibration.
        double range = numberAfter(text, "Std RTD ");
        if (range == 30)
            b[0] = -0.5, b[1] = 0.4736, b[2] = 4.7995;
        else if (range == 80)
            b[0] = -1.44, b[1] = 5.507, b[2] = 11.2044;
        else if (range == 150)
            b[0] = -0.568, b[1] = 11.427, b[2] = 20.137;
        else if (range == 400)
            b[0] = 2.503, b[1] = 19.06, b[2] = 54.755;
        else
            known = false;
    }
    SensorCalibration cal;
    if (!known) return cal;
    cal.a0 = b[0];
    cal.a1 = b[1] * k;
    cal.a2 = b[2] * k * k;
    cal.a3 = b[3] * k * k * k;
    return cal;
}

// The MSI600 pressure family: 0.5 V reads 0 and 4.5 V the full scale before " PSI".
SensorCalibration msi600(std::string_view text, int scale) {
    std::string upper = toUpper(text);
    // The upper-cased copy only locates " PSI" regardless of case. If it is absent, npos keeps the
    // whole text.
    std::string_view before = std::string_view(text).substr(0, upper.find(" PSI"));
    std::size_t blank = before.find_last_of(' ');
    double full = numberAtStart(blank == std::string_view::npos ? before : before.substr(blank));
    // With full scale 100 at scale 4096: a1 = 100 / 3276.8 ≈ 0.0305 and a0 = −12.5. Count 409.6
    // (0.1 of scale) then reads 0 and count 3686.4 (0.9 of scale) reads 100.
    double a1 = full / (0.8 * scale);
    return linear(-0.1 * a1 * scale, a1, "psi");
}

SensorCalibration flowSensor(std::string_view text) {
    std::string t = trim(text);
    // The diameter comes from the last three characters of the trimmed text, or the whole text
    // when it is shorter. Because a2 scales with (1.5 − d), d = 1.5 gives a purely linear result.
    double d = numberAtStart(t.size() >= 3 ? std::string_view(t).substr(t.size() - 3) : t);
    double area = 3.1416 * (d / 2) * (d / 2);
    SensorCalibration cal;
    cal.a1 = 2.09 * area;
    cal.a2 = -1.01 * area * (1.5 - d);
    cal.units = std::string(kFlowUnits);
    return cal;
}

SensorCalibration pressure(std::string_view text) {
    SensorCalibration cal;
    cal.units = "PSI";
    // The range is the number after the first "-"; ranges other than 15, 70 and 150 keep "PSI"
    // with default coefficients.
    double range = numberAfter(text, "-");
    if (range == 15)
        cal.a0 = 21.8, cal.a1 = -0.0372, cal.a2 = 0.00001663;
    else if (range == 70)
        cal.a1 = 0.0379, cal.a2 = 0.00005094;
    else if (range == 150)
        cal.a1 = 0.08121428571428572, cal.a2 = 0.00010915714285714285;
    return cal;
}

// The layout number stands for the first generation as well, whose rows agree with layout 0 on
// every question asked here.
const LoggerLayout& layoutOf(int secondGenLayout) {
    return loggerLayoutOfHeader(true, secondGenLayout);
}

const LoggerLayout& layoutOf(const SensorContext& context) {
    return layoutOf(context.secondGenLayout);
}

// Rules 3 to 19 of the catalogue, in their order; nothing when none matches.
std::optional<SensorCalibration> catalogue(std::string_view text, const SensorContext& context,
                                           int scale) {
    // The order matters because the first hit returns: MSI600 and MAP must be caught before the
    // general "PSI" rule. The first few tests use the upper-cased copy, the rest the text as
    // written.
    std::string uc = toUpper(text);
    if (contains(uc, "RECORDING SWITCH") || contains(uc, "WOT SWITCH"))
        return layoutOf(context).analogSwitches ? linear(0.5, 0.00244140625) : linear(0, 1);
    if (contains(uc, "BOX POWER VOLTS")) return linear(1.4, 0.0048828125);
    if (contains(uc, "DIGITAL INPUT")) return linear(0, 1);
    if (contains(uc, "PSI") && contains(uc, "MSI600")) return msi600(text, scale);
    bool fuelFlow = startsWith(text, "Fuel Flow");
    bool hasFactor = contains(text, "(x");
    if (fuelFlow && hasFactor) {
        // A gravity of 0 or below falls back to 0.7; for example, sg 0.72 with "(x2)" gives a1 =
        // 1.44.
        double sg = context.fuelSpecificGravity > 0 ? context.fuelSpecificGravity : 0.7;
        return linear(0, sg * factorOf(text), "Fuel (sg " + formatNumber(sg, "##.0##") + ")");
    }
    if (contains(text, "RPM") || fuelFlow) {
        if (startsWith(text, "Other") && hasFactor) {
            double k = factorOf(text);
            return linear(0, k, "RPMx" + plainNumber(k));
        }
        // Fuel Flow without a "(x" factor lands here and reads as plain RPM.
        return linear(0, 1, "RPM");
    }
    if (contains(text, "Std Ther") || contains(text, "Head Ther")) return thermocouple(text, scale);
    if (contains(text, "Std RTD ")) return rtd(text);
    if (contains(text, "Std Accel.")) return linear(-5, 0.01, "Gs");
    if (endsWith(text, ") Accel") || contains(text, ") Accel (corr:") ||
        contains(text, ") Accel (inver")) {
        if (contains(text, "(inver")) return linear(5, -0.00244140625, "Gs");
        return linear(-5, 0.00244140625, "Gs");
    }
    if (contains(text, "Std") && contains(text, "Deg")) {
        SensorCalibration cal = linear(265, -0.14, "DegF");
        // a2 carries kClampedSenderMarker here, not a fitted coefficient.
        cal.a2 = kClampedSenderMarker;
        return cal;
    }
    if (contains(text, "Std") && contains(text, "ORV-CFM")) return flowSensor(text);
    if (contains(text, "MAP")) {
        SensorCalibration cal = linear(-21.014, 0.2642, "PSIA");
        cal.a2 = -0.0003186;
        return cal;
    }
    if (contains(text, "PSI")) return pressure(text);
    if (contains(text, "KV2-AFG ")) return linear(10, scale == 1000 ? 0.01 : 0.00244140625);
    // The volt range follows "-": "0-5 Volt" at scale 4096 gives 5/4096 volts per count.
    if (contains(text, "Volt")) return linear(0, numberAfter(text, "-") / scale, "Volts");
    if (contains(text, "Freq")) return linear(0, 1, "Hz");
    if (contains(text, "Switch") || contains(text, "Trans B") || contains(text, "Lap T"))
        return linear(0, 1, "Swtch");
    // interpretSensor turns this into a default calibration with no correction added.
    return std::nullopt;
}

} // namespace

int countScale(int dataRow, int secondGenLayout) {
    // Rows up to the layout's rpmRows count in thousandths; all later rows use 4096 counts.
    return dataRow <= layoutOf(secondGenLayout).rpmRows ? 1000 : 4096;
}

// The result is the 1-based position just past the prefix ("Cstm" is 4 characters, so 5); 0 means
// the text is no user spec. The Shock rule accepts any three leading characters.
int userSpecsStart(std::string_view text) {
    if (startsWith(text, "Cstm")) return 5;
    if (startsWith(text, "DynoTq")) return 7;
    if (startsWith(text, "Steering") || startsWith(text, "Throttle")) return 9;
    if (startsWith(text, "Brake")) return 6;
    if (text.size() >= 8 && text.substr(3, 5) == "Shock") return 9;
    return 0;
}

UserSpecs parseUserSpecs(std::string_view text) {
    UserSpecs specs;
    int start = userSpecsStart(text);
    // For "Cstm0-5(5)=0-100 psi", rest is "0-5(5)=0-100 psi", which splits into the inputs
    // "0-5(5)" and the outputs "0-100 psi".
    std::string_view rest =
        text.substr(std::min<std::size_t>(text.size(), start > 0 ? start - 1 : 0));
    std::size_t equals = rest.find('=');
    std::string_view inputs = rest.substr(0, equals);
    std::string_view outputs =
        equals == std::string_view::npos ? std::string_view{} : rest.substr(equals + 1);
    specs.x1 = takeNumber(inputs);
    skip(inputs, '-');
    specs.x2 = takeNumber(inputs);
    std::size_t open = inputs.find('(');
    // The full scale is set only when a ")" closes it; otherwise it stays empty and the inputs
    // count as counts.
    if (open != std::string_view::npos && inputs.find(')', open) != std::string_view::npos)
        specs.fullScale = numberAtStart(inputs.substr(open + 1));
    specs.y1 = takeNumber(outputs);
    skip(outputs, '-');
    specs.y2 = takeNumber(outputs);
    // Whatever follows y2 becomes the units.
    specs.units = trim(outputs);
    return specs;
}

std::string userSpecsText(std::string_view prefix, const UserSpecs& specs) {
    // Negative numbers get a leading blank, so "-" between them stays readable ("0- -5");
    // takeNumber skips that blank on reading.
    auto number = [](double v) { return (v < 0 ? " " : "") + plainNumber(v); };
    std::string text(prefix);
    text += number(specs.x1) + "-" + number(specs.x2);
    if (specs.fullScale) text += "(" + plainNumber(*specs.fullScale) + ")";
    text += "=" + number(specs.y1) + "-" + number(specs.y2) + " " + specs.units;
    return text;
}

SensorCalibration userSpecsCalibration(const UserSpecs& specs) {
    double x1 = specs.x1, x2 = specs.x2;
    // A full scale of 0 cannot turn volts into counts; the inputs are then taken as counts.
    if (specs.fullScale && *specs.fullScale != 0) {
        x1 = x1 * kCountsPerFullScale / *specs.fullScale;
        x2 = x2 * kCountsPerFullScale / *specs.fullScale;
    }
    SensorCalibration cal;
    cal.units = specs.units;
    // For inputs 0–5 V at full scale 5 and outputs 0–100: x2 = 4096, a1 = 100/4096 ≈ 0.0244, a0 =
    // 0. Equal inputs give a1 = 0 and a0 = y2.
    cal.a1 = x2 != x1 ? (specs.y2 - specs.y1) / (x2 - x1) : 0.0;
    cal.a0 = specs.y2 - x2 * cal.a1;
    // A non-finite result, for example from huge inputs, falls back to 0 for both coefficients.
    if (!std::isfinite(cal.a1) || !std::isfinite(cal.a0)) cal.a0 = cal.a1 = 0;
    return cal;
}

CorrectionSplit splitCorrection(std::string_view text, bool plainNumberToo) {
    CorrectionSplit split{std::string(text), std::nullopt};
    std::string_view t = text;
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    // Trailing blanks are ignored, and only a text ending in ")" can carry a correction; the last
    // " (corr: " wins.
    if (t.empty() || t.back() != ')') return split;
    std::size_t at = t.rfind(kCorrOpen);
    if (at != std::string_view::npos) {
        split.correction = numberAtStart(t.substr(at + kCorrOpen.size()));
        split.text = std::string(t.substr(0, at));
        return split;
    }
    if (!plainNumberToo) return split;
    // The bare form: "Std Ther (12)" becomes the text "Std Ther" with correction 12. A non-numeric
    // parenthesis is left in place.
    std::size_t open = t.rfind('(');
    if (open == std::string_view::npos) return split;
    std::string_view inside = t.substr(open + 1, t.size() - open - 2);
    if (!isNumberText(inside)) return split;
    split.correction = numberAtStart(inside);
    std::string_view before = t.substr(0, open);
    while (!before.empty() && before.back() == ' ')
        before.remove_suffix(1);
    split.text = std::string(before);
    return split;
}

std::string withCorrection(std::string_view text, double k) {
    // An empty or lone "-" result is written as "0". Any earlier correction is stripped first, so
    // it is replaced rather than doubled.
    std::string number = formatNumber(k, "####.###");
    if (number.empty() || number == "-") number = "0";
    return splitCorrection(text).text + std::string(kCorrOpen) + number + ")";
}

namespace {
// The place of a " [X]" type letter, or npos.
std::size_t letterAt(std::string_view text) {
    // Only " [" followed by one capital and "]" counts; the first such match is used, and
    // sensorDisplayName drops its four characters.
    for (std::size_t at = text.find(" ["); at != std::string_view::npos;
         at = text.find(" [", at + 1)) {
        if (at + 3 < text.size() && text[at + 3] == ']' && text[at + 2] >= 'A' &&
            text[at + 2] <= 'Z')
            return at;
    }
    return std::string_view::npos;
}
} // namespace

int thermocoupleLetter(std::string_view text) {
    std::size_t at = letterAt(text);
    return at == std::string_view::npos ? 0 : text[at + 2] - 'A' + 1;
}

std::string sensorDisplayName(std::string_view text) {
    std::size_t at = letterAt(text);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at)) + std::string(text.substr(at + 4));
}

SensorCalibration interpretSensor(std::string_view text, const SensorContext& context,
                                  UserSpecs* saveTo) {
    int scale = countScale(context.dataRow, context.secondGenLayout);
    bool thermo = contains(text, "Std Ther") || contains(text, "Head Ther");
    CorrectionSplit split = splitCorrection(text, thermo);
    // A correction in the text is ignored unless the context allows it.
    double correction = context.allowCorrection && split.correction ? *split.correction : 0.0;

    // Weather rows come first and never reach the catalogue. Their own correction applies only
    // when allowed and not downloading; a missing one then counts as 0 and still replaces the
    // offset.
    if (layoutOf(context).weatherRows.contains(context.dataRow)) {
        std::optional<double> own;
        if (context.allowCorrection && !context.downloading) own = split.correction.value_or(0.0);
        return weatherChannel(context.dataRow, context.weather, own);
    }
    if (userSpecsStart(text) > 0) {
        // The specs are parsed without the correction, then handed to saveTo before the correction
        // is added.
        UserSpecs specs = parseUserSpecs(split.text);
        if (saveTo) *saveTo = specs;
        SensorCalibration cal = userSpecsCalibration(specs);
        cal.a0 += correction;
        return cal;
    }
    std::optional<SensorCalibration> cal = catalogue(split.text, context, scale);
    if (!cal) return {};
    cal->a0 += correction;
    return *cal;
}

bool isReservedDataName(std::string_view name) {
    // The match ignores letter case.
    std::string uc = toUpper(name);
    return contains(uc, "EXH #") || contains(uc, "HEAD TEMP") || contains(uc, "ENG INTAKE AIR");
}

} // namespace kvl
