#include "library/config_file.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/library_folders.hpp"
#include "library/units.hpp"

#include <filesystem>
#include <system_error>

namespace kvl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShortFormatMagic = "KVL-ORV*2.00";
constexpr const char* kLongFormatMagic = "KVL-ORV*2.01";
constexpr int kShortFormatSpecs = 286;
// A configuration file is a few hundred kilobytes at most; anything far larger is not ours.
constexpr std::uintmax_t kLargestConfigFile = 64u << 20;

bool shortFormat(std::string_view magic) {
    return magic.starts_with(kShortFormatMagic);
}

std::string engineMagic(ApplicationType type) {
    return fileMagic(type) + "-ENGINE";
}
std::string vehicleMagic(ApplicationType type) {
    return fileMagic(type) + "-VEHICLE";
}

bool isComparisonPurpose(int purpose) {
    return purpose == read_purpose::Compare || purpose == read_purpose::SearchVehicle ||
           purpose == read_purpose::Search || purpose == read_purpose::SearchRecords;
}

bool isQuietPurpose(int purpose) {
    return purpose == read_purpose::SearchVehicle || purpose == read_purpose::Search ||
           purpose == read_purpose::SearchRecords;
}

// Spec values and channel texts are single lines in the file; a line break typed into one would
// shift every later value, so it is written as a blank.
std::string singleLine(std::string_view text) {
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
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(begin, stop - begin);
        bool cr = line.ends_with('\r');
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

// The specs a file of this kind carries: a test all of them (286 in the short format), an engine
// file the engine section, a vehicle file the vehicle section.
std::pair<int, int> specRange(const SpecLayout& layout, ConfigKind kind, bool shortFile) {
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

void writeSpecRange(LineWriter& w, const SpecStore& specs, std::pair<int, int> range) {
    const auto [first, last] = range;
    for (int i = first; i <= last; ++i)
        w.line(singleLine(specs.at(i)));
}

// Paths are whole lines; surrounding blanks and quotes, which older writers put around them, go.
std::string pathField(std::string_view line) {
    std::string text = trim(line);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

std::string foreignKindName(std::string_view magic) {
    if (magic == kShortFormatMagic || magic == kLongFormatMagic) return "Dyno";
    if (magic.starts_with("KVL-ORV*2.0") && magic.ends_with("CT")) return "Circle Track/Road Race";
    if (magic.starts_with("KVL-ORV*2.0") && magic.ends_with("DR")) return "Drag Racing";
    return {};
}

void reportNotOurFile(Workspace& ws, int purpose) {
    if (!isQuietPurpose(purpose)) ws.dialogs.inform(kNotOurFileMessage);
}

void reportWriteFailure(Workspace& ws, const std::string& target, const SaveResult& result) {
    ws.dialogs.inform(result.errorText + "\n\nCan't find this folder (directory):\n" +
                      splitPath(target).folder);
    ws.dialogs.inform(result.errorText + "\n\nError number: " + std::to_string(result.errorNumber));
}

std::string withCfgExtension(std::string path) {
    if (!equalsNoCase(splitPath(path).fileName, splitPath(path).baseName)) return path;
    return path + ".CFG";
}

fs::path ownFileFolder(const Workspace& ws, ConfigKind kind) {
    return ws.programFile(kind == ConfigKind::Engine ? "Engine" : "Vehicle");
}

// Where the reading puts what it reads.
struct ReadTarget {
    SpecStore* specs;
    ChannelTable* channels; // null: rows are skipped
    TextBlocks* texts;      // null: blocks are skipped
    bool onlyTestComments;
};

} // namespace

std::string conversionQuestion(const std::string& firstLine) {
    return firstLine +
           "\n\nThe Test/Race type will be converted to:\n\n    Custom\n\n"
           "The raw data will not be changed, but how the data is broken up into runs MAY be "
           "changed, which can completely change the way the data looks.\n\n"
           "Do you want to continue converting this file to this new data format?";
}

std::string configFileText(const Workspace& ws, ConfigKind kind) {
    const TestRecord& t = ws.current;
    const SpecLayout& layout = t.specs.layout();
    std::string metric = ws.preferences.metric() ? "-METRIC" : "";
    std::string magic = fileMagic(ws.appType);
    LineWriter w;
    switch (kind) {
    case ConfigKind::Test: {
        bool shortFile = shortFormat(magic);
        w.line(magic + metric);
        writeSpecRange(w, t.specs, specRange(layout, kind, shortFile));
        int rows = shortFile ? kOlderFormatRows : kChannelRows;
        for (int row = 1; row <= rows; ++row) {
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
        w.line(engineMagic(ws.appType) + metric);
        writeSpecRange(w, t.specs, specRange(layout, kind, false));
        writeBlock(w, t.texts.engineComments);
        writeThreePaths(w, t);
        break;
    case ConfigKind::Vehicle:
        w.line(vehicleMagic(ws.appType) + metric);
        writeSpecRange(w, t.specs, specRange(layout, kind, false));
        writeBlock(w, t.texts.vehicleComments);
        writeThreePaths(w, t);
        break;
    }
    return w.bytes();
}

bool writeConfigFile(Workspace& ws, ConfigKind kind, int mode, const std::string& chosenPath) {
    TestRecord& t = ws.current;
    std::string target;
    switch (mode) {
    case write_mode::AskName: {
        std::string title = kind == ConfigKind::Test     ? "Save a Test File"
                            : kind == ConfigKind::Engine ? "Save an Engine File"
                                                         : "Save a Vehicle File";
        std::optional<std::string> chosen;
        if (ws.libraryScreens) {
            chosen = ws.libraryScreens->chooseSaveTarget(ws, kind);
        } else {
            std::string folder = kind == ConfigKind::Test ? libraryFolder(ws).string()
                                                          : ownFileFolder(ws, kind).string();
            chosen = ws.dialogs.chooseFile(title, folder, {"All Files (*.*)"}, true);
        }
        if (!chosen) return false;
        target = kind == ConfigKind::Test ? withCfgExtension(*chosen) : *chosen;
        mode = write_mode::ChosenPath;
        break;
    }
    case write_mode::CurrentData:
        target = ws.programFile(kCurrentDataFile).string();
        break;
    case write_mode::OwnPath:
        if (kind == ConfigKind::Test)
            target = t.testPath;
        else
            target = (ownFileFolder(ws, kind) /
                      splitPath(kind == ConfigKind::Engine ? t.enginePath : t.vehiclePath).fileName)
                         .string();
        break;
    default:
        target = chosenPath;
        break;
    }
    if (trim(splitPath(target).fileName).empty())
        return mode == write_mode::OwnPath && writeConfigFile(ws, kind, write_mode::AskName);

    if (kind == ConfigKind::Test) {
        t.setSpecValue(section::TestConditions, test_spec::TestTime, t.testTime);
        t.setSpecValue(section::TestConditions, test_spec::TestDate, t.testDate);
    }
    bool ownTarget = mode == write_mode::OwnPath || mode == write_mode::ChosenPath;
    const std::string oldTestPath = t.testPath;
    std::string& ownPath = kind == ConfigKind::Test     ? t.testPath
                           : kind == ConfigKind::Engine ? t.enginePath
                                                        : t.vehiclePath;
    const std::string oldOwnPath = ownPath;
    auto save = [&](const std::string& path) {
        if (ownTarget) ownPath = path;
        return saveFileAtomically(path, configFileText(ws, kind));
    };

    std::error_code ec;
    if (kind != ConfigKind::Test) fs::create_directories(ownFileFolder(ws, kind), ec);
    SaveResult result = save(target);
    // The examples folder may be read-only; the user's test then goes to "My-Tests".
    if (!result && kind == ConfigKind::Test && isExamplesFolder(ws, splitPath(target).folder)) {
        fs::path myTests = ws.programFile("kvldata/My-Tests");
        fs::create_directories(myTests, ec);
        target = (myTests / splitPath(target).fileName).string();
        result = save(target);
    }
    if (!result) {
        ownPath = oldOwnPath;
        reportWriteFailure(ws, target, result);
        return false;
    }
    if (!ownTarget) return true;
    switch (kind) {
    case ConfigKind::Test:
        if (!oldTestPath.empty() && !sameFolder(oldTestPath, target))
            // The test's raw data and run/lap index go along, so the new test is whole.
            if (!copyTestCompanions(oldTestPath, target))
                ws.dialogs.inform(
                    "Problem copying either the '.DAT' and '.LAP' file for this file.");
        t.testChanged = t.engineChanged = t.vehicleChanged = false;
        break;
    case ConfigKind::Engine:
        t.engineChanged = false;
        break;
    case ConfigKind::Vehicle:
        t.vehicleChanged = false;
        break;
    }
    return true;
}

ConfigReadResult readConfigFile(Workspace& ws, ConfigKind kind, int purpose,
                                const std::string& path) {
    if (purpose == read_purpose::Library && ws.libraryScreens) {
        auto chosen = ws.libraryScreens->chooseFileToOpen(ws, kind);
        if (!chosen) return {kNotOurFile, {}, false, false, true};
        return readConfigFile(ws, kind, read_purpose::Open, *chosen);
    }
    if (purpose == read_purpose::Library) {
        std::string folder = kind == ConfigKind::Test ? libraryFolder(ws).string()
                                                      : ownFileFolder(ws, kind).string();
        while (true) {
            auto chosen = ws.dialogs.chooseFile("Open a File", folder,
                                                {"Config Files (*.cfg)", "All Files (*.*)"}, false);
            if (!chosen) return {kNotOurFile, {}, false, false, true};
            ConfigReadResult r = readConfigFile(ws, kind, read_purpose::Open, *chosen);
            if (r.validFile != kNotOurFile) return r;
        }
    }

    ConfigReadResult result;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    std::string bytes;
    if (ec || size > kLargestConfigFile || !readFileBytes(path, bytes)) {
        result.validFile = kNotOurFile;
        if (!isQuietPurpose(purpose))
            ws.dialogs.inform("Can't read this file:\n\n    " + path +
                              (ec ? "\n\n" + ec.message() : std::string()));
        return result;
    }
    LineReader reader(std::move(bytes));
    std::string first;
    reader.next(first);
    result.magic = first;
    std::string magic = first;
    std::string upper = toUpper(magic);
    if (upper.find("METRIC") != std::string::npos) {
        result.metric = true;
        std::size_t cut = upper.find("-METRIC");
        if (cut != std::string::npos) magic = magic.substr(0, cut);
    }

    std::string head = magic.substr(0, 12);
    if (head != kShortFormatMagic && head != kLongFormatMagic) {
        if (isQuietPurpose(purpose) || kind != ConfigKind::Test) {
            result.validFile = kNotOurFile;
            reportNotOurFile(ws, purpose);
            return result;
        }
        return readOlderConfig(ws, purpose, reader, first, path);
    }

    bool intoCurrent = !isComparisonPurpose(purpose);
    if (kind == ConfigKind::Test && magic != fileMagic(ws.appType)) {
        std::string foreign = foreignKindName(magic);
        if (foreign.empty()) {
            // An engine or vehicle file, or a magic no version writes: its lines would land
            // in the wrong specs.
            result.validFile = kNotOurFile;
            reportNotOurFile(ws, purpose);
            return result;
        }
        std::string own = kindName(ws.appType);
        if (foreign != own && intoCurrent) {
            std::string first = "This file was saved by a " + foreign +
                                " version of Korvalog Analyzer.  It can NOT reliably be "
                                "analyzed by this " +
                                own + " version of Korvalog Analyzer.";
            bool yes = ws.dialogs.askYesNo(conversionQuestion(first),
                                           "Program Can NOT Analyze as " + foreign, Answer::Yes);
            if (!yes) {
                result.declined = true;
                return result;
            }
            result.converted = true;
        }
    } else if (kind != ConfigKind::Test &&
               magic != (kind == ConfigKind::Engine ? engineMagic(ws.appType)
                                                    : vehicleMagic(ws.appType))) {
        result.validFile = kNotOurFile;
        reportNotOurFile(ws, purpose);
        return result;
    }

    TestRecord next = ws.current;
    ReadTarget target{&next.specs, &next.channels, &next.texts, false};
    if (isComparisonPurpose(purpose)) {
        bool allBlocks = purpose == read_purpose::Search;
        target = {&ws.comparison.specs, nullptr, &ws.comparison.texts, !allBlocks};
    }
    const SpecLayout& layout = next.specs.layout();

    auto [firstSpec, lastSpec] = specRange(layout, kind, shortFormat(magic));
    if (purpose == read_purpose::SearchVehicle) lastSpec = layout.sectionStart[section::Vehicle];
    if (purpose == read_purpose::SearchRecords) lastSpec = layout.sectionStart[section::Records];
    std::string line;
    for (int i = firstSpec; i <= lastSpec && reader.next(line); ++i)
        target.specs->setAt(i, line);
    const bool wantMetric = ws.preferences.metric();
    // Specs read only to be compared are compared in the units on the screen, without a notice.
    if (!intoCurrent && wantMetric != result.metric)
        convertSpecUnits(*target.specs, nullptr, wantMetric, static_cast<int>(kind));
    if (purpose == read_purpose::SearchVehicle || purpose == read_purpose::SearchRecords)
        return result;

    std::string* blocks[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    if (target.texts) {
        blocks[0] = &target.texts->testComments;
        if (!target.onlyTestComments) {
            blocks[1] = &target.texts->engineComments;
            blocks[2] = &target.texts->vehicleComments;
            blocks[3] = &target.texts->tireComments;
            blocks[4] = &target.texts->chassisText;
        }
    }
    auto readBlockInto = [&](std::string* into) {
        std::string text = reader.block();
        if (into) *into = std::move(text);
    };

    if (kind == ConfigKind::Test) {
        if (intoCurrent) {
            next.testTime = next.specValue(section::TestConditions, test_spec::TestTime);
            next.testDate = next.specValue(section::TestConditions, test_spec::TestDate);
        }
        int rows = shortFormat(magic) ? kOlderFormatRows : kChannelRows;
        for (int row = 1; row <= rows && !reader.atEnd(); ++row) {
            ChannelSpec c =
                target.channels ? (*target.channels)[static_cast<std::size_t>(row)] : ChannelSpec{};
            reader.nextInt(c.kind);
            reader.nextInt(c.used);
            reader.next(c.dataName);
            reader.next(c.sensorCalibration);
            if (target.channels) (*target.channels)[static_cast<std::size_t>(row)] = c;
        }
        if (result.converted)
            next.setSpecValue(section::TestConditions, test_spec::DataType,
                              std::to_string(data_type::Custom));
        for (int b = 0; b < 3; ++b)
            readBlockInto(blocks[b]);
    } else {
        readBlockInto(blocks[kind == ConfigKind::Engine ? 1 : 2]);
    }

    std::string stored[3];
    for (std::string& p : stored)
        if (reader.next(line)) p = pathField(line);
    if (kind == ConfigKind::Test) {
        readBlockInto(blocks[3]);
        readBlockInto(blocks[4]);
    }
    if (!intoCurrent) return result;

    std::string folder = ws.programFolder.string();
    if (kind == ConfigKind::Test) {
        next.testPath = purpose == read_purpose::CurrentData ? stored[0] : path;
        next.vehiclePath = stored[1];
        next.enginePath = stored[2];
        if (next.testPath.empty()) next.testPath = joinPath(folder, "kvldata/Untitled");
        if (next.vehiclePath.empty()) next.vehiclePath = joinPath(folder, "Vehicle/Untitled");
        if (next.enginePath.empty()) next.enginePath = joinPath(folder, "Engine/Untitled");
    }
    ws.current = std::move(next);
    TestRecord& t = ws.current;

    if (wantMetric != result.metric) convertUnits(ws, wantMetric, static_cast<int>(kind), path);

    switch (kind) {
    case ConfigKind::Test:
        if (purpose == read_purpose::CurrentData || purpose == read_purpose::Open)
            t.testChanged = t.engineChanged = t.vehicleChanged = false;
        if (result.converted) writeConfigFile(ws, ConfigKind::Test, write_mode::OwnPath);
        break;
    case ConfigKind::Engine:
        t.enginePath = path;
        t.engineChanged = false;
        t.testChanged = true;
        break;
    case ConfigKind::Vehicle:
        t.vehiclePath = path;
        t.vehicleChanged = false;
        t.testChanged = true;
        break;
    }
    return result;
}

} // namespace kvl
