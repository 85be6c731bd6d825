/*
 * Compares the box's configuration fields with the wanted ones and turns each difference into a
 * line that describes the box's side: header values first, then each row in order. The list is cut
 * to a fixed length. compareMessage joins the lines with CR LF breaks and adds a note when
 * configDetailsCorrupt found the image damaged inside. configDetailsCorrupt reads the image again
 * and checks the block sums, the marker, the version and the field ranges.
 */
#include "logger/config_compare.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"

namespace kvl {

namespace {

struct RowName {
    const char* kind;
    int number; // counted per kind; frequency channels from 2
};

// Row 7 is named Analog 2, row 27 Switch 2 and row 31 Timer 2; frequency rows keep their row
// number, 2 to 5.
RowName rowName(int row) {
    if (row == 1) return {"Engine RPM", 1};
    if (row <= 5) return {"Frequency", row};
    if (row <= 25) return {"Analog", row - 5};
    if (row <= 29) return {"Switch", row - 25};
    return {"Timer", row - 29};
}

const std::string kBreak(kCrLf);

std::string samplesText(int tenths) {
    // 125 tenths is 12.5 samples per second.
    return formatNumber(tenths / 10.0, "####.#");
}

void channelDifferences(int row, const ConfigEntry& box, const ConfigEntry& wanted, bool sameRate,
                        std::vector<std::string>& lines) {
    const RowName name = rowName(row);
    const std::string channel =
        std::string("Korvalog II ") + name.kind + " Channel" + signedText(name.number);
    // An enable mismatch is the only line given for the row; when both sides are disabled, nothing
    // more is compared.
    if (box.enabled != wanted.enabled) {
        lines.push_back(channel + (box.enabled ? " is enabled." : " is disabled."));
        return;
    }
    if (!box.enabled) return;
    const bool boxThermocouple = box.kind == config_kind::Thermocouple;
    // A missing timer kind gets its own message; otherwise only the split between thermocouple and
    // analog is checked, and other kind differences give no line.
    if (wanted.kind == config_kind::Timer && box.kind != config_kind::Timer) {
        lines.push_back("Korvalog II Timer Channel" + signedText(name.number) +
                        " not configured as a Timer channel.");
    } else if (boxThermocouple != (wanted.kind == config_kind::Thermocouple)) {
        lines.push_back(channel + (boxThermocouple ? " is a Std Internal Thermocouple channel."
                                                   : " is a Std Analog channel."));
    }
    if (wanted.kind == config_kind::Frequency && box.pulsesPerRev != wanted.pulsesPerRev)
        lines.push_back(channel + " PPR is set to" + signedText(box.pulsesPerRev));
    // Rates of single channels are compared only when the rate choices agree; otherwise the single
    // line from configDifferences covers them.
    if (sameRate && box.tenthsPerSecond != wanted.tenthsPerSecond)
        lines.push_back(channel + " 'samples/sec' is " + samplesText(box.tenthsPerSecond));
}

} // namespace

std::vector<std::string> configDifferences(const ConfigFields& box, int boxSegments,
                                           const ConfigFields& wanted) {
    std::vector<std::string> lines;
    // Specs without a segment count leave the box's as it is, as a save does.
    if (wanted.segments > 0 && boxSegments != wanted.segments)
        lines.push_back("Korvalog II Number of Segments is set to" + signedText(boxSegments));
    const bool sameRate = box.rateChoice == wanted.rateChoice;
    if (!sameRate)
        lines.push_back("Korvalog II Channels 'samples/sec' are " +
                        samplesText(box.channels[0].tenthsPerSecond));
    if (box.engineFiltering != wanted.engineFiltering)
        lines.push_back(std::string("Korvalog II: Engine RPM filtering ") +
                        (box.engineFiltering ? "ON" : "OFF"));
    if (box.enginePpr != wanted.enginePpr)
        lines.push_back("Korvalog II Engine RPM PPR is set to" + signedText(box.enginePpr));
    for (int row = 1; row <= kConfigChannels; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        channelDifferences(row, box.channels[i], wanted.channels[i], sameRate, lines);
    }
    // With 20 differences the first 16 are kept, and "And possibly more..." becomes a 17th line.
    if (lines.size() > kShownDifferences) {
        lines.resize(kShownDifferences);
        lines.push_back("And possibly more...");
    }
    return lines;
}

bool configDetailsCorrupt(const ConfigImage& image) {
    for (int sum : configBlockSums(image))
        if (sum != 0) return true;
    const std::optional<ConfigFields> f = readConfigFields(image);
    if (!f || !f->marked || f->version != kConfigLayoutVersion || f->rateChoice > 4) return true;
    for (std::size_t c = 0; c < f->channels.size(); ++c) {
        const ConfigEntry& e = f->channels[c];
        // Each entry's program number must equal its row, so entry index 4 must hold 5.
        if (e.kind > config_kind::Timer || e.program != static_cast<int>(c) + 1) return true;
    }
    return false;
}

std::string compareMessage(const std::vector<std::string>& differences, bool detailsCorrupt) {
    std::string text;
    if (differences.empty()) {
        text = "Korvalog II box matches this configuration.";
        if (detailsCorrupt)
            text += kBreak + kBreak +
                    "Note:  However, additional details about this configuration appears "
                    "corrupt.  You may need to click on Korvalog II Options and then 'Force a "
                    "ReConfiguration'.";
        return text;
    }
    text = "Korvalog II box has these differences with this configuration.";
    text += kBreak;
    for (const std::string& line : differences)
        text += kBreak + line;
    if (detailsCorrupt)
        text += kBreak + kBreak +
                "Also, additional details about this configuration appears corrupt.  You may "
                "need to click on Korvalog II Options and then 'Force a ReConfiguration'.";
    return text;
}

} // namespace kvl
