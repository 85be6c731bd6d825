// The older "KVL1100CFG-ORV" test format: 36 fixed lines after the magic, read into the
// comparison specs and converted into the current test.

#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"

namespace kvl {
namespace {

// The first kOlderSpecs entries of the new test are blanked before the older values are copied in.
constexpr int kOlderSpecs = 286;
constexpr int kGearCount = 6;

int olderDataType(std::string_view name) {
    // Only the first three characters decide the type, so "Drag Runs" gives DragRuns, and any
    // other or shorter name gives Custom.
    std::string_view prefix = name.substr(0, 3);
    if (prefix == "Dra") return data_type::DragRuns;
    if (prefix == "Cir") return data_type::CircleTrack;
    if (prefix == "Roa") return data_type::RoadCourse;
    if (prefix == "Mea") return data_type::Accel;
    return data_type::Custom;
}

std::string commentsOf(const SpecStore& lines) {
    std::string text;
    for (int n = 2; n <= 8; ++n) {
        if (trim(lines.at(n)).empty()) continue;
        if (!text.empty()) text += kCrLf;
        text += lines.at(n);
    }
    return text;
}

std::string gearCount(const SpecStore& lines) {
    int gears = 0;
    while (gears < kGearCount && numberAtStart(lines.at(18 + gears)) > 0)
        ++gears;
    return std::to_string(gears);
}

} // namespace

ConfigReadResult readOlderConfig(Workspace& ws, ReadPurpose purpose, std::string_view bytes,
                                 const std::string& magicLine, const std::string& path) {
    ConfigReadResult result;
    result.magic = magicLine;
    // A wrong magic and an unparsable body both show the same message, but they set different
    // validFile codes.
    if (magicLine.substr(0, 14) != kOlderMagic) {
        result.validFile = kOlderFileRefused;
        ws.dialogs.inform(kNotOurFileMessage);
        return result;
    }
    const std::optional<std::vector<std::string>> read = parseOlderConfig(bytes);
    if (!read) {
        result.validFile = kNotOurFile;
        ws.dialogs.inform(kNotOurFileMessage);
        return result;
    }
    // The file's lines are placed into a copy of the comparison specs, and that copy is stored
    // back, so the comparison holds them for both purposes.
    SpecStore lines = ws.comparison.specs;
    for (int n = 2; n <= kOlderConfigLines; ++n)
        lines.setAt(n, (*read)[static_cast<std::size_t>(n)]);
    ws.comparison.specs = lines;
    const int v = (lines.at(30) == "Y" || lines.at(30) == "N") ? 1 : 2;

    // A comparison read stops here and leaves the current test untouched.
    if (purpose == ReadPurpose::Compare) {
        ws.comparison.texts.testComments = commentsOf(lines);
        return result;
    }

    int dataType = olderDataType(lines.at(25));
    // A No answer returns declined with the current test unchanged, while Yes converts the test
    // and reads it as Custom.
    if (ws.appType == ApplicationType::DragRacing &&
        (dataType == data_type::CircleTrack || dataType == data_type::RoadCourse)) {
        std::string name = lines.at(25);
        bool yes = ws.dialogs.askYesNo(
            conversionQuestion("This version of Korvalog Analyzer can NOT reliably analyze this "
                               "type of file:\n\n    " +
                               name),
            "Program Can NOT Analyze as " + name, Answer::Yes);
        if (!yes) {
            result.declined = true;
            return result;
        }
        result.converted = true;
        dataType = data_type::Custom;
    }

    // The older file holds the whole test: nothing of the test open before stays with it.
    TestRecord t(ws.appType);
    // Rereading the current data keeps the current test's path, and otherwise the opened file's
    // path is used.
    t.testPath = purpose == ReadPurpose::CurrentData ? ws.current.testPath : path;
    t.texts.testComments = commentsOf(lines);
    const SpecLayout& layout = t.specs.layout();
    for (int i = 0; i < kOlderSpecs; ++i)
        t.specs.setAt(i,
                      layout.kind[static_cast<std::size_t>(i)] == SpecKind::ListChoice ? "-1" : "");
    auto vehicle = [&](int number, std::string text) {
        t.setSpecValue(section::Vehicle, number, std::move(text));
    };
    vehicle(vehicle_spec::Weight, lines.at(9));
    vehicle(vehicle_spec::FinalDrive, lines.at(12));
    vehicle(vehicle_spec::RearTireRadius, lines.at(13));
    vehicle(vehicle_spec::FrontTireRadius, lines.at(14));
    vehicle(vehicle_spec::DragCoefficient, lines.at(11));
    vehicle(vehicle_spec::FrontalArea, lines.at(10));
    vehicle(vehicle_spec::BodyType, "0");
    vehicle(vehicle_spec::Efficiency, "0");
    // R gives 0, F gives 1, and anything else gives 2. Likewise, C gives 0 for the clutch entry
    // and anything else gives 1.
    vehicle(vehicle_spec::DriveLayout, lines.at(17) == "R" ? "0" : lines.at(17) == "F" ? "1" : "2");
    vehicle(vehicle_spec::ClutchConverter, lines.at(15) == "C" ? "0" : "1");
    for (int g = 0; g < kGearCount; ++g)
        vehicle(vehicle_spec::FirstGear + g, lines.at(18 + g));
    vehicle(vehicle_spec::Transmission, gearCount(lines));

    t.setSpecValue(section::TestConditions, test_spec::WeatherInput,
                   lines.at(v + 30) == "N" ? "3" : "1");
    for (int n = test_spec::Barometer; n <= test_spec::Elevation; ++n)
        t.setSpecValue(section::TestConditions, n, lines.at(v + 30 + n));
    t.setSpecValue(section::Logger, logger_spec::LoggerType, v == 1 ? "0" : "1");
    t.setSpecValue(section::TestConditions, test_spec::DataType, std::to_string(dataType));

    t.channels[1] = {static_cast<int>(ChannelKind::EngineRpm), 1, "EngRPM",
                     lines.at(26) + " Cylinder,  " + lines.at(27) + " Stroke"};
    for (int row = 2; row <= v + 2; ++row) {
        const std::string& sensor = lines.at(row + 26);
        t.channels[static_cast<std::size_t>(row)] = {static_cast<int>(ChannelKind::Frequency),
                                                     sensor.starts_with("Not") ? 0 : 1,
                                                     "Chnl #" + std::to_string(row), sensor};
    }
    // The current test is replaced whole, so nothing of the previously open test remains.
    ws.current = std::move(t);
    return result;
}

} // namespace kvl
