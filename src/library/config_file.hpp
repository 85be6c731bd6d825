#pragma once
// The configuration file of a test (".CFG"), and its relatives with the same layout: engine files,
// vehicle files and the current-data file "KVCURDAT.ORV". The reader also converts the older
// "KVL1100CFG-ORV" test format and tests saved by another application type.

#include "formats/test_config.hpp"
#include "formats/test_files.hpp"
#include "library/workspace.hpp"

#include <string>

namespace kvl {

// What a reading is for: where the specs go and what else is read.
enum class ReadPurpose {
    Library = 0,        // choose the test first, then open it
    CurrentData = 1,    // "KVCURDAT.ORV" into the current test
    Compare = 2,        // specs and test comments into the comparison specs
    Open = 3,           // a test into the current test
    OpenKeepPath = 6,   // a test's specs into the current test, path unchanged
    SearchVehicle = 12, // comparison specs up to the first vehicle spec, quiet
    Search = 13,        // comparison specs and all blocks, quiet
    SearchRecords = 16, // comparison specs up to section 9, quiet
};

// Where a writing goes.
enum class WriteMode {
    AskName = 0,     // choose a name first
    CurrentData = 1, // "KVCURDAT.ORV" in the program folder
    OwnPath = 2,     // the test's, engine's or vehicle's own path
    ChosenPath = 3,  // the path chosen in the save screen
};

// validFile values.
inline constexpr int kFileRead = 0;
inline constexpr int kNotOurFile = -1;
inline constexpr int kOlderFileRefused = -2;

inline constexpr const char* kCurrentDataFile = "KVCURDAT.ORV";
inline constexpr const char* kNotOurFileMessage =
    "This is not a Korvalog Data Analyzer file, and can not be used by the program";

struct ConfigReadResult {
    int validFile = kFileRead;
    std::string magic;      // the first line as read
    bool metric = false;    // the file was written in metric units
    bool converted = false; // another application type's test, converted to a Custom Run
    bool declined = false;  // the user declined the conversion; nothing was changed
    bool ok() const { return validFile == kFileRead && !declined; }
};

// Reads `path` (for purpose 0 the user chooses it first) for the given purpose.
ConfigReadResult readConfigFile(Workspace& ws, ConfigKind kind, ReadPurpose purpose,
                                const std::string& path);

// Writes the current test, engine or vehicle; `chosenPath` is the target of mode 3. True when the
// file was written; every failure has been reported to the user.
bool writeConfigFile(Workspace& ws, ConfigKind kind, WriteMode mode,
                     const std::string& chosenPath = {});

// The file's text as a save writes it (used by the writer and by tests).
std::string configFileText(const Workspace& ws, ConfigKind kind);

// The question when a test that lies in the supplied data is saved under its own name (Yes: save
// it under a new name); any other save there gets the refusal of formats/test_files.hpp.
std::string suppliedDataQuestion(const std::string& target);

// The file's bytes are what a save of the current test would write: nothing to save.
bool testFileUpToDate(const Workspace& ws);

// The refusal of an engine or vehicle file that ends before all of its specs.
std::string damagedFileMessage(const std::string& path);

// The conversion question for a test of another kind (or an older file of another data type).
std::string conversionQuestion(const std::string& firstLine);

// Reading of an older "KVL1100CFG-ORV" test, whose first line is `magicLine`, from its bytes.
ConfigReadResult readOlderConfig(Workspace& ws, ReadPurpose purpose, std::string_view bytes,
                                 const std::string& magicLine, const std::string& path);

} // namespace kvl
