#pragma once
// The test in memory: the identity of its files, its specs, channel table, comment blocks, the
// header of its raw data file, its runs and its change flags.

#include "formats/logger_layout.hpp"
#include "formats/raw_header.hpp"
#include "formats/run_table.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"

#include <array>
#include <set>
#include <string>

namespace kvl {

inline constexpr int kChannelRows = 149;    // rows 1..149 of the current format
inline constexpr int kOlderFormatRows = 49; // rows 1..49 of the "KVL-ORV*2.00" format

enum class ChannelKind {
    NotOffered = -1,
    EngineRpm = 0,
    Frequency = 1,
    Analog = 2,
    Switch = 3,
    LapTimer = 4
};

struct ChannelSpec {
    int kind = -1; // a ChannelKind value, kept as the number the file holds
    int used = 0;
    std::string dataName;
    std::string sensorCalibration;

    bool operator==(const ChannelSpec&) const = default;
};

// Rows 1..149; index 0 is unused so that row numbers address the table directly.
using ChannelTable = std::array<ChannelSpec, kChannelRows + 1>;

// The five comment blocks of a test.
struct TextBlocks {
    std::string testComments, engineComments, vehicleComments, tireComments, chassisText;
    bool operator==(const TextBlocks&) const = default;
};

// A test read only to be compared or copied from.
struct ComparisonSpecs {
    explicit ComparisonSpecs(ApplicationType type = ApplicationType::DragRacing) : specs(type) {}
    SpecStore specs;
    ChannelTable channels{};
    TextBlocks texts;
};

// Values of test_spec::DataType, which decides how a recording breaks into runs or laps.
namespace data_type {
inline constexpr int DragRuns = 0, CircleTrack = 1, RoadCourse = 2, Accel = 3, Custom = 4;
}

inline constexpr int kTestCommentsLimit = 3000;

struct TestRecord {
    explicit TestRecord(ApplicationType type = ApplicationType::DragRacing) : specs(type) {}

    std::string testPath, enginePath, vehiclePath;
    SpecStore specs;
    ChannelTable channels{};
    TextBlocks texts;
    std::string testTime, testDate;
    RawHeader rawHeader;
    RunTable runs;
    bool testChanged = false, engineChanged = false, vehicleChanged = false;
    // The test lies in the data supplied with the program, whose files are never written.
    bool supplied = false;
    // Warnings about the test's files the user has already seen, so each is shown once.
    std::set<std::string> warningsShown;

    // Parts of testPath.
    std::string testFolder() const;
    std::string testFileName() const;
    std::string testBaseName() const;
    std::string testFolderName() const;

    const std::string& specValue(int section, int number) const {
        return specs.value(section, number);
    }
    void setSpecValue(int section, int number, std::string text) {
        specs.setValue(section, number, std::move(text));
    }
    double specNumber(int section, int number) const { return specs.number(section, number); }

    int loggerType() const {
        return static_cast<int>(specNumber(section::Logger, logger_spec::LoggerType));
    }
};

} // namespace kvl
