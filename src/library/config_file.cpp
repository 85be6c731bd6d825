/*
 * Reads and writes the test, engine and vehicle configuration files of the workspace.
 * writeConfigFile picks a target from the write mode, refuses supplied data and saves atomically
 * with text from encodeStored. It then updates the record's own path and its changed flags.
 * readConfigFile checks the size, format and magic, then copies specs, comment blocks and channel
 * rows. For loads, these go into a copy of the current record that replaces ws.current only at the
 * end. For comparison and search purposes, they go into the comparison store. Search purposes show
 * no message for an unusable file.
 */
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

// A configuration file is a few hundred kilobytes at most; anything far larger is not ours.
constexpr std::uintmax_t kLargestConfigFile = 64u << 20;

// These purposes read into the comparison store instead of the current record: Compare and the
// three search purposes.
bool isComparisonPurpose(ReadPurpose purpose) {
    return purpose == ReadPurpose::Compare || purpose == ReadPurpose::SearchVehicle ||
           purpose == ReadPurpose::Search || purpose == ReadPurpose::SearchRecords;
}

// Searches go through many files, so a file that cannot be used is passed over without a message.
bool isQuietPurpose(ReadPurpose purpose) {
    return purpose == ReadPurpose::SearchVehicle || purpose == ReadPurpose::Search ||
           purpose == ReadPurpose::SearchRecords;
}

// Names the program kind that a test magic belongs to, or returns empty for an unknown magic;
// readConfigFile treats empty as not our file.
std::string foreignKindName(std::string_view magic) {
    if (magic == kShortFormatMagic || magic == kLongFormatMagic) return "Dyno";
    if (magic.starts_with("KVL-ORV*2.0") && magic.ends_with("CT")) return "Circle Track/Road Race";
    if (magic.starts_with("KVL-ORV*2.0") && magic.ends_with("DR")) return "Drag Racing";
    return {};
}

// Only purposes that are not quiet tell the user.
void reportNotOurFile(Workspace& ws, ReadPurpose purpose) {
    if (!isQuietPurpose(purpose)) ws.dialogs.inform(kNotOurFileMessage);
}

// Shows the error text twice: first with the target's folder, then with the error number.
void reportWriteFailure(Workspace& ws, const std::string& target, const SaveResult& result) {
    ws.dialogs.inform(result.errorText + "\n\nCan't find this folder (directory):\n" +
                      splitPath(target).folder);
    ws.dialogs.inform(result.errorText + "\n\nError number: " + std::to_string(result.errorNumber));
}

// When the file name and the base name match, ignoring case, the name has no extension, so .CFG is
// added; otherwise the path is kept as chosen.
std::string withCfgExtension(std::string path) {
    if (!equalsNoCase(splitPath(path).fileName, splitPath(path).baseName)) return path;
    return path + ".CFG";
}

// Any kind other than Engine maps to the Vehicle folder.
fs::path ownFileFolder(const Workspace& ws, ConfigKind kind) {
    return ws.programFile(kind == ConfigKind::Engine ? "Engine" : "Vehicle");
}

// The file's bytes for `stored` as the writer writes them.
std::string encodeStored(const Workspace& ws, TestRecord stored, ConfigKind kind) {
    // `stored` is a copy taken by value, so the changes below leave the workspace's record
    // untouched. The time and date are moved into specs so that the encoded file carries them.
    if (kind == ConfigKind::Test) {
        stored.setSpecValue(section::TestConditions, test_spec::TestTime, stored.testTime);
        stored.setSpecValue(section::TestConditions, test_spec::TestDate, stored.testDate);
    }
    // A reference to an engine or vehicle file that is not there would only mislead; the file
    // being written names itself.
    auto keepWhenThere = [](std::string& path, bool itself) {
        std::error_code ec;
        if (!itself && !fs::is_regular_file(path, ec)) path.clear();
    };
    // The kind being written keeps its own path even before its file exists.
    keepWhenThere(stored.enginePath, kind == ConfigKind::Engine);
    keepWhenThere(stored.vehiclePath, kind == ConfigKind::Vehicle);
    // Encoded for the workspace's program kind and in the unit system the preferences currently
    // choose.
    return encodeConfig(stored, kind, ws.appType, ws.preferences.metric());
}

// Where the reading puts what it reads.
struct ReadTarget {
    SpecStore* specs;
    ChannelTable* channels; // null: rows are skipped
    TextBlocks* texts;      // null: blocks are skipped
    // When set, a test file gives only its test comments, and engine or vehicle files give no
    // comment blocks at all.
    bool onlyTestComments;
};

} // namespace

// Names the file and its folder in the question asked before a save that would change supplied
// data.
std::string suppliedDataQuestion(const std::string& target) {
    PathParts parts = splitPath(target);
    return parts.fileName + " is part of the data supplied with the program, in\n\n    " +
           parts.folder +
           "\n\nThe supplied data is never changed.  Do you want to save your changes under a "
           "new name?";
}

std::string damagedFileMessage(const std::string& path) {
    return "This file ends before all of its specs, so it is damaged and can not be used:\n\n    " +
           path + "\n\nNothing was changed.";
}

std::string conversionQuestion(const std::string& firstLine) {
    return firstLine +
           "\n\nThe Test/Race type will be converted to:\n\n    Custom\n\n"
           "The raw data will not be changed, but how the data is broken up into runs MAY be "
           "changed, which can completely change the way the data looks.\n\n"
           "Do you want to continue converting this file to this new data format?";
}

// Returns the text a save would write for the current record, without changing the record.
std::string configFileText(const Workspace& ws, ConfigKind kind) {
    return encodeStored(ws, ws.current, kind);
}

// False for an unnamed or unreadable test; otherwise, true only when the file's bytes equal what a
// save would write now.
bool testFileUpToDate(const Workspace& ws) {
    std::string bytes;
    const std::string& path = ws.current.testPath;
    if (path.empty() || !readFileBytes(path, bytes)) return false;
    // Where the file says it lies changes nothing of the test: a copied or moved test that is
    // otherwise the same needs no save.
    TestRecord stored = ws.current;
    // paths[0] is the test path the file records, the same entry readConfigFile takes as the test
    // path.
    stored.testPath = parseConfig(bytes, ConfigKind::Test, stored.specs.layout()).paths[0];
    return bytes == encodeStored(ws, std::move(stored), ConfigKind::Test);
}

bool writeConfigFile(Workspace& ws, ConfigKind kind, WriteMode mode,
                     const std::string& chosenPath) {
    TestRecord& t = ws.current;
    std::string target;
    switch (mode) {
    // Uses the library screens when there are any, otherwise a plain dialog in the test library or
    // in the kind's own folder. Cancelling writes nothing.
    case WriteMode::AskName: {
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
        // Only test files get .CFG added. The mode becomes ChosenPath, so the steps below treat
        // the picked name as the record's new own path.
        target = kind == ConfigKind::Test ? withCfgExtension(*chosen) : *chosen;
        mode = WriteMode::ChosenPath;
        break;
    }
    case WriteMode::CurrentData:
        // The current-data file is not the record's own file, so saving there leaves the paths and
        // changed flags as they were.
        target = ws.programFile(kCurrentDataFile).string();
        break;
    case WriteMode::OwnPath:
        // Engine and vehicle files always go into their kind's folder under their existing file
        // name, wherever they were read from.
        if (kind == ConfigKind::Test)
            target = t.testPath;
        else
            target = (ownFileFolder(ws, kind) /
                      splitPath(kind == ConfigKind::Engine ? t.enginePath : t.vehiclePath).fileName)
                         .string();
        break;
    // Any other mode, ChosenPath among them, writes to the path that was passed in.
    default:
        target = chosenPath;
        break;
    }
    // An empty file name leads to asking for a name only when saving to the record's own path; in
    // every other mode it fails.
    if (trim(splitPath(target).fileName).empty())
        return mode == WriteMode::OwnPath && writeConfigFile(ws, kind, WriteMode::AskName);
    // Supplied data is never overwritten. For a test saved to its own path, the user is offered a
    // new name. If they decline, or in any other case, the save fails. The refusal notice is
    // skipped only when that question was just asked.
    if (mode != WriteMode::CurrentData && isSuppliedData(ws, target)) {
        if (mode == WriteMode::OwnPath && kind == ConfigKind::Test &&
            ws.dialogs.askYesNo(suppliedDataQuestion(target), kSuppliedDataTitle, Answer::Yes))
            return writeConfigFile(ws, kind, WriteMode::AskName);
        if (mode != WriteMode::OwnPath || kind != ConfigKind::Test)
            ws.dialogs.inform(suppliedDataRefusal(target), kSuppliedDataTitle, Icon::Information);
        return false;
    }

    if (kind == ConfigKind::Test) {
        t.setSpecValue(section::TestConditions, test_spec::TestTime, t.testTime);
        t.setSpecValue(section::TestConditions, test_spec::TestDate, t.testDate);
    }
    // Only a save to the record's own file or to a chosen file renames the record. AskName has
    // already become ChosenPath above.
    bool ownTarget = mode == WriteMode::OwnPath || mode == WriteMode::ChosenPath;
    const std::string oldTestPath = t.testPath;
    std::string& ownPath = kind == ConfigKind::Test     ? t.testPath
                           : kind == ConfigKind::Engine ? t.enginePath
                                                        : t.vehiclePath;
    const std::string oldOwnPath = ownPath;
    // The path is set before encoding because the encoded text names the file's own path.
    auto save = [&](const std::string& path) {
        if (ownTarget) ownPath = path;
        return saveFileAtomically(path, configFileText(ws, kind));
    };

    std::error_code ec;
    // Errors are ignored here; a folder that is still missing shows up as a failed save.
    if (kind != ConfigKind::Test) fs::create_directories(ownFileFolder(ws, kind), ec);
    SaveResult result = save(target);
    // The examples folder may be read-only; the user's test then goes to "My-Tests".
    if (!result && kind == ConfigKind::Test && isExamplesFolder(ws, splitPath(target).folder)) {
        // The fallback keeps the same file name, and its result replaces the first one.
        fs::path myTests = ws.programFile("kvldata/My-Tests");
        fs::create_directories(myTests, ec);
        target = (myTests / splitPath(target).fileName).string();
        result = save(target);
    }
    if (!result) {
        // Puts back the path that save() changed, so a failed save leaves the record pointing at
        // its old file.
        ownPath = oldOwnPath;
        reportWriteFailure(ws, target, result);
        return false;
    }
    // Only a current-data save gets here, and it changes no flags.
    if (!ownTarget) return true;
    switch (kind) {
    case ConfigKind::Test:
        // Companions are copied only when the test moves to another folder. A failed copy is
        // reported, but the save still counts.
        if (!oldTestPath.empty() && !sameFolder(oldTestPath, target))
            // The test's raw data and run/lap index go along, so the new test is whole.
            if (!copyTestCompanions(oldTestPath, target))
                ws.dialogs.inform(
                    "Problem copying either the '.DAT' and '.LAP' file for this file.");
        // A test file holds all three parts, so saving it clears every changed flag.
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

ConfigReadResult readConfigFile(Workspace& ws, ConfigKind kind, ReadPurpose purpose,
                                const std::string& path) {
    // The library screens choose a file, which is then read as an Open. Cancelling returns a
    // not-our-file result.
    if (purpose == ReadPurpose::Library && ws.libraryScreens) {
        auto chosen = ws.libraryScreens->chooseFileToOpen(ws, kind);
        if (!chosen) return {kNotOurFile, {}, false, false, true};
        return readConfigFile(ws, kind, ReadPurpose::Open, *chosen);
    }
    if (purpose == ReadPurpose::Library) {
        std::string folder = kind == ConfigKind::Test ? libraryFolder(ws).string()
                                                      : ownFileFolder(ws, kind).string();
        // Without library screens, the dialog repeats until the user cancels or picks a usable
        // file. Each unusable pick has already shown its own message, because Open is not quiet.
        while (true) {
            auto chosen = ws.dialogs.chooseFile("Open a File", folder,
                                                {"Config Files (*.cfg)", "All Files (*.*)"}, false);
            if (!chosen) return {kNotOurFile, {}, false, false, true};
            ConfigReadResult r = readConfigFile(ws, kind, ReadPurpose::Open, *chosen);
            if (r.validFile != kNotOurFile) return r;
        }
    }

    ConfigReadResult result;
    std::error_code ec;
    // The size is checked before reading, so a huge file is never loaded. A size error, a file
    // over 64 MiB or a failed read all count as not our file.
    auto size = fs::file_size(path, ec);
    std::string bytes;
    if (ec || size > kLargestConfigFile || !readFileBytes(path, bytes)) {
        result.validFile = kNotOurFile;
        if (!isQuietPurpose(purpose))
            ws.dialogs.inform("Can't read this file:\n\n    " + path +
                              (ec ? "\n\n" + ec.message() : std::string()));
        return result;
    }
    // Parsed with the current record's spec layout, so spec indexes match the store they are
    // copied into.
    const ConfigFile file = parseConfig(bytes, kind, ws.current.specs.layout());
    result.magic = file.firstLine;
    result.metric = file.metric;
    const std::string& magic = file.magic;

    // An older format is converted only for a test file read for a purpose that is not a search;
    // anything else counts as not our file.
    if (!file.currentFormat) {
        if (isQuietPurpose(purpose) || kind != ConfigKind::Test) {
            result.validFile = kNotOurFile;
            reportNotOurFile(ws, purpose);
            return result;
        }
        return readOlderConfig(ws, purpose, bytes, file.firstLine, path);
    }

    // Comparison and search purposes fill the comparison store and never touch the current record.
    bool intoCurrent = !isComparisonPurpose(purpose);
    // A test magic different from this program kind's magic is accepted only for a known kind. A
    // different kind needs the user's consent when the read goes into the current record, and that
    // marks the result converted. A magic of the same kind, or any comparison read, goes on
    // without a question.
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

    if (kind != ConfigKind::Test) {
        // An engine or vehicle file cut short would leave the section half the old one's.
        auto [first, last] = specRange(ws.current.specs.layout(), kind, false);
        if (file.specs.size() < static_cast<std::size_t>(last - first + 1)) {
            result.validFile = kNotOurFile;
            if (!isQuietPurpose(purpose)) ws.dialogs.inform(damagedFileMessage(path));
            return result;
        }
    }

    // Reads into a copy, so any early return leaves ws.current as it was.
    TestRecord next = ws.current;
    ReadTarget target{&next.specs, &next.channels, &next.texts, false};
    if (isComparisonPurpose(purpose)) {
        bool allBlocks = purpose == ReadPurpose::Search;
        // Compare and the vehicle and records searches take only test comments, while a full
        // Search takes every block. Comparison reads never touch channels.
        target = {&ws.comparison.specs, nullptr, &ws.comparison.texts, !allBlocks};
    }
    const SpecLayout& layout = next.specs.layout();

    // A short-format file covers a shorter range. SearchVehicle and SearchRecords stop at the
    // start of the section they name.
    auto [firstSpec, lastSpec] = specRange(layout, kind, isShortFormat(magic));
    if (purpose == ReadPurpose::SearchVehicle) lastSpec = layout.sectionStart[section::Vehicle];
    if (purpose == ReadPurpose::SearchRecords) lastSpec = layout.sectionStart[section::Records];
    // Stops at the end of the range or at the file's last spec, whichever comes first; specs past
    // that keep the values they had in the target.
    for (int i = firstSpec; i <= lastSpec && i - firstSpec < static_cast<int>(file.specs.size());
         ++i)
        target.specs->setAt(i, file.specs[static_cast<std::size_t>(i - firstSpec)]);
    const bool wantMetric = ws.preferences.metric();
    // Specs read only to be compared are compared in the units on the screen, without a notice.
    if (!intoCurrent && wantMetric != result.metric)
        convertSpecUnits(*target.specs, nullptr, wantMetric, static_cast<int>(kind));
    // The vehicle and records searches need only the specs.
    if (purpose == ReadPurpose::SearchVehicle || purpose == ReadPurpose::SearchRecords)
        return result;

    if (TextBlocks* texts = target.texts) {
        if (kind == ConfigKind::Test) {
            texts->testComments = file.texts.testComments;
            if (!target.onlyTestComments) {
                texts->engineComments = file.texts.engineComments;
                texts->vehicleComments = file.texts.vehicleComments;
                texts->tireComments = file.texts.tireComments;
                texts->chassisText = file.texts.chassisText;
            }
        } else if (!target.onlyTestComments) {
            if (kind == ConfigKind::Engine)
                texts->engineComments = file.texts.engineComments;
            else
                texts->vehicleComments = file.texts.vehicleComments;
        }
    }
    if (kind == ConfigKind::Test) {
        if (intoCurrent) {
            next.testTime = next.specValue(section::TestConditions, test_spec::TestTime);
            next.testDate = next.specValue(section::TestConditions, test_spec::TestDate);
        }
        // File row r goes to channel r + 1. A row with fewer fields sets only the leading ones,
        // and the rest of that channel is kept.
        for (std::size_t r = 0; r < file.rows.size() && target.channels; ++r) {
            const ChannelLine& line = file.rows[r];
            ChannelSpec& c = (*target.channels)[r + 1];
            if (line.fields > 0) c.kind = line.spec.kind;
            if (line.fields > 1) c.used = line.spec.used;
            if (line.fields > 2) c.dataName = line.spec.dataName;
            if (line.fields > 3) c.sensorCalibration = line.spec.sensorCalibration;
        }
        // A converted file is marked Custom, as the conversion question told the user.
        if (result.converted)
            next.setSpecValue(section::TestConditions, test_spec::DataType,
                              std::to_string(data_type::Custom));
    }
    const std::array<std::string, 3>& stored = file.paths;
    // Comparison reads end here, with the comparison store filled.
    if (!intoCurrent) return result;

    std::string folder = ws.programFolder.string();
    if (kind == ConfigKind::Test) {
        // A current-data file keeps the test path it recorded, and any other file takes the path
        // it was read from. With no path, the test becomes Untitled in the data folder.
        next.testPath = purpose == ReadPurpose::CurrentData ? stored[0] : path;
        next.vehiclePath = stored[1];
        next.enginePath = stored[2];
        if (next.testPath.empty()) next.testPath = joinPath(folder, "kvldata/Untitled");
    }
    ws.current = std::move(next);
    TestRecord& t = ws.current;
    // Worked out afresh for the new test path.
    if (kind == ConfigKind::Test) t.supplied = isSuppliedData(ws, t.testPath);

    // convertUnits takes the workspace, so it runs only after the new record is in place.
    if (wantMetric != result.metric) convertUnits(ws, wantMetric, static_cast<int>(kind), path);

    switch (kind) {
    case ConfigKind::Test:
        // Other purposes that load into the current record leave the changed flags as they were.
        if (purpose == ReadPurpose::CurrentData || purpose == ReadPurpose::Open)
            t.testChanged = t.engineChanged = t.vehicleChanged = false;
        // A converted test is saved straight back to its own path in the new data type.
        if (result.converted) writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath);
        break;
    case ConfigKind::Engine:
        // The test refers to its engine and vehicle by path, so loading either one marks the test
        // changed.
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
