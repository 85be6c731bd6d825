/*
 * Turns the configuration files of a test, an engine or a vehicle into their fields and back.
 * parseConfig and encodeConfig walk the same order: the magic line, the kind's spec range from
 * specRange, for a test the channel rows and three comment blocks, then the three paths, and for a
 * test two more blocks. A change to one side needs the same change to the other. Writing keeps
 * every value on its own line through singleLine and safeBlock so that later fields cannot shift.
 * parseOlderConfig only gathers the fixed lines of the older format, and writerOfTest finds the
 * type whose magic a first line carries.
 */
#include "formats/test_config.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"

namespace kvl {
namespace {

constexpr int kShortFormatSpecs = 286;

// Spec values and channel texts are single lines in the file; a line break typed into one would
// shift every later value, so it is written as a blank.
std::string singleLine(std::string_view text) {
    // The length stays the same, because each CR and each LF becomes one blank.
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// A block line that reads "-9999" would end the block early and shift the blocks after it; a
// trailing blank keeps the text and the file's structure.
std::string safeBlock(std::string_view text) {
    std::string out;
    std::size_t begin = 0;
    // The <= bound makes a trailing newline yield one last empty line, so "a\n" comes back as
    // "a\n" and an empty text stays empty.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(begin, stop - begin);
        bool cr = line.ends_with('\r');
        // A CR before the newline is left out of the comparison and put back after the added
        // blank, so CRLF text keeps its line ends.
        if ((cr ? line.substr(0, line.size() - 1) : line) == kBlockEnd) {
            out += kBlockEnd;
            out += ' ';
            if (cr) out += '\r';
        } else {
            out += line;
        }
        if (end == std::string_view::npos) break;
        out += '\n';
        begin = end + 1;
    }
    return out;
}

void writeBlock(LineWriter& w, std::string_view text) {
    w.block(safeBlock(text));
    w.line(kBlockEnd);
}

void writeThreePaths(LineWriter& w, const TestRecord& t) {
    w.line(singleLine(t.testPath));
    w.line(singleLine(t.vehiclePath));
    w.line(singleLine(t.enginePath));
}

void writeSpecRange(LineWriter& w, const SpecStore& specs, std::pair<int, int> range) {
    const auto [first, last] = range;
    // Both ends of the range are included; an index outside the store reads as empty text through
    // SpecStore::at.
    for (int i = first; i <= last; ++i)
        w.line(singleLine(specs.at(i)));
}

// Paths are whole lines; surrounding blanks and quotes, which older writers put around them, go.
std::string pathField(std::string_view line) {
    std::string text = trim(line);
    // One pair of quotes is removed, and only when both ends carry one; a lone quote stays.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace

std::optional<ApplicationType> writerOfTest(std::string_view firstLine) {
    // Any layout serves: nothing past the magic is read.
    const SpecLayout& layout = SpecLayout::of(ApplicationType::DragRacing);
    // parseConfig has already cut off "-METRIC", so metric files match their type's magic too.
    const std::string magic = parseConfig(firstLine, ConfigKind::Test, layout).magic;
    for (ApplicationType type :
         {ApplicationType::DragRacing, ApplicationType::RoadRacing, ApplicationType::Dyno})
        if (magic == fileMagic(type)) return type;
    return std::nullopt;
}

bool isShortFormat(std::string_view magic) {
    return magic.starts_with(kShortFormatMagic);
}

std::string engineMagic(ApplicationType type) {
    return fileMagic(type) + "-ENGINE";
}
std::string vehicleMagic(ApplicationType type) {
    return fileMagic(type) + "-VEHICLE";
}

std::pair<int, int> specRange(const SpecLayout& layout, ConfigKind kind, bool shortFile) {
    // Engine and vehicle ranges run from their section's start to one before the next section's
    // start. Sections 2 to 5 start at the same indexes in every layout, so these ranges are 30..79
    // and 130..149; test ranges are 0..285 or 0..1500, both ends included.
    switch (kind) {
    case ConfigKind::Engine:
        return {layout.sectionStart[section::Engine],
                layout.sectionStart[section::TestConditions] - 1};
    case ConfigKind::Vehicle:
        return {layout.sectionStart[section::Vehicle],
                layout.sectionStart[section::RaceDetails] - 1};
    case ConfigKind::Test:
        break;
    }
    return {0, shortFile ? kShortFormatSpecs - 1 : kSpecCount - 1};
}

ConfigFile parseConfig(std::string_view bytes, ConfigKind kind, const SpecLayout& layout) {
    ConfigFile file;
    LineReader reader{std::string(bytes)};
    reader.next(file.firstLine);
    file.magic = file.firstLine;
    // The METRIC test ignores case and matches anywhere in the line, but only "-METRIC" and what
    // follows it are cut: "KVL-ORV*2.01-metric" gives the magic "KVL-ORV*2.01", while a line with
    // METRIC and no dash is marked metric and keeps its whole text.
    const std::string upper = toUpper(file.magic);
    if (upper.find("METRIC") != std::string::npos) {
        file.metric = true;
        const std::size_t cut = upper.find("-METRIC");
        if (cut != std::string::npos) file.magic = file.magic.substr(0, cut);
    }
    const std::string head = file.magic.substr(0, 12);
    // Only the first twelve characters decide the format; whatever follows them plays no part.
    file.currentFormat = head == kShortFormatMagic || head == kLongFormatMagic;
    if (!file.currentFormat) return file;

    const bool shortFile = isShortFormat(file.magic);
    const auto [firstSpec, lastSpec] = specRange(layout, kind, shortFile);
    std::string line;
    // specs[0] holds the range's first index; a file cut short leaves the list shorter and never
    // padded.
    for (int i = firstSpec; i <= lastSpec && reader.next(line); ++i)
        file.specs.push_back(line);

    TextBlocks& t = file.texts;
    if (kind == ConfigKind::Test) {
        // Rows are counted from 1, the same numbering encodeConfig uses when it indexes
        // t.channels.
        const int rows = shortFile ? kOlderFormatRows : kChannelRows;
        for (int row = 1; row <= rows && !reader.atEnd(); ++row) {
            ChannelLine c;
            // Each field is read only while the file goes on; the count says how far it went.
            if (reader.nextInt(c.spec.kind)) ++c.fields;
            if (c.fields == 1 && reader.nextInt(c.spec.used)) ++c.fields;
            if (c.fields == 2 && reader.next(c.spec.dataName)) ++c.fields;
            if (c.fields == 3 && reader.next(c.spec.sensorCalibration)) ++c.fields;
            // A row is kept even when its first read fails, and then its fields count is 0.
            file.rows.push_back(std::move(c));
        }
        t.testComments = reader.block();
        t.engineComments = reader.block();
        t.vehicleComments = reader.block();
    } else {
        (kind == ConfigKind::Engine ? t.engineComments : t.vehicleComments) = reader.block();
    }
    // paths holds the test, vehicle and engine paths in the order writeThreePaths writes them; a
    // missing line leaves the path empty.
    for (std::string& p : file.paths)
        if (reader.next(line)) p = pathField(line);
    if (kind == ConfigKind::Test) {
        t.tireComments = reader.block();
        t.chassisText = reader.block();
    }
    return file;
}

std::optional<std::vector<std::string>> parseOlderConfig(std::string_view bytes) {
    LineReader reader{std::string(bytes)};
    std::vector<std::string> lines(kOlderConfigLines + 1);
    // The first 14 characters must equal the older magic and all 37 lines must be present, or
    // nothing is returned.
    if (!reader.next(lines[1]) || lines[1].substr(0, 14) != kOlderMagic) return std::nullopt;
    for (int n = 2; n <= kOlderConfigLines; ++n)
        if (!reader.next(lines[static_cast<std::size_t>(n)])) return std::nullopt;
    return lines;
}

std::string encodeConfig(const TestRecord& t, ConfigKind kind, ApplicationType type, bool metric) {
    // The spec range comes from the store's own layout while the magic comes from type, so the two
    // are chosen separately.
    const SpecLayout& layout = t.specs.layout();
    const std::string metricWord = metric ? "-METRIC" : "";
    const std::string magic = fileMagic(type);
    LineWriter w;
    switch (kind) {
    case ConfigKind::Test: {
        // The type's magic decides whether the short format applies, and with it 286 specs and the
        // smaller channel table.
        const bool shortFile = isShortFormat(magic);
        w.line(magic + metricWord);
        writeSpecRange(w, t.specs, specRange(layout, kind, shortFile));
        const int rows = shortFile ? kOlderFormatRows : kChannelRows;
        for (int row = 1; row <= rows; ++row) {
            // Index 0 of channels is not written; rows start at 1.
            const ChannelSpec& c = t.channels[static_cast<std::size_t>(row)];
            w.number(c.kind);
            w.number(c.used);
            w.line(singleLine(c.dataName));
            w.line(singleLine(c.sensorCalibration));
        }
        writeBlock(w, t.texts.testComments);
        writeBlock(w, t.texts.engineComments);
        writeBlock(w, t.texts.vehicleComments);
        writeThreePaths(w, t);
        writeBlock(w, t.texts.tireComments);
        writeBlock(w, t.texts.chassisText);
        break;
    }
    case ConfigKind::Engine:
        w.line(engineMagic(type) + metricWord);
        writeSpecRange(w, t.specs, specRange(layout, kind, false));
        writeBlock(w, t.texts.engineComments);
        writeThreePaths(w, t);
        break;
    case ConfigKind::Vehicle:
        w.line(vehicleMagic(type) + metricWord);
        writeSpecRange(w, t.specs, specRange(layout, kind, false));
        writeBlock(w, t.texts.vehicleComments);
        writeThreePaths(w, t);
        break;
    }
    return w.bytes();
}

} // namespace kvl
