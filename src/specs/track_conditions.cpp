/*
 * Builds and drives the test-conditions spec screen. layoutFor picks the rows by application type,
 * and TrackConditions, as the screen's hooks object, answers list changes, the moisture calculator
 * button and closing. refreshLabels re-captions and enables the weather rows for the chosen input
 * method and recomputes both density altitudes from the screen's current fields. listChanged
 * converts the weather entries when that method changes, and puts the old method back if the user
 * cancels. On closing, storeRules normalises the drag-racing data type and copies the time slip;
 * then, unless the screen is for a new test, askTypeChange compares the data type with the one
 * captured at construction and, if a change is kept, writes the test's config file and calls the
 * redetermine callback.
 */
#include "specs/track_conditions.hpp"

#include "base/text.hpp"
#include "calc/weather.hpp"
#include "calc/weather_source.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "specs/track_conditions_weather.hpp"

#include <cmath>

namespace kvl {
namespace {

using namespace test_spec;

// Frame of the weather rows on every non-dyno screen; the dyno layout passes its own frame name
// instead.
constexpr const char* kWeatherFrame = "Track Weather Conditions";
constexpr const char* kCalculatorButton = "Calc";

// The seven weather rows in display order, all in one frame. The captions are only starting
// values: refreshLabels replaces the barometer, moisture and elevation captions to suit the chosen
// method. The moisture row carries the calculator button that buttonClicked answers.
std::vector<SpecRowLayout> weatherRows(const char* frame) {
    SpecRowLayout moisture =
        specRow(HumidityOrDewPoint, RowInput::Number, frame, "Dew Point, deg F");
    moisture.button = kCalculatorButton;
    return {
        specRow(WeatherInput, RowInput::List, frame, "Method of Reading Weather Data"),
        specRow(Barometer, RowInput::Number, frame, "Barometric Pressure, \"Hg"),
        specRow(AirTemperature, RowInput::Number, frame, "Air Temperature, deg F"),
        moisture,
        specRow(Elevation, RowInput::Number, frame, "Elevation, ft"),
        specRow(DensityAltitude, RowInput::Computed, frame, "Elevation, ft"),
        specRow(DryDensityAltitude, RowInput::Computed, frame, "Elevation, ft"),
    };
}

// Above the frames, but in its place among the entries for the keys.
SpecRowLayout dataType() {
    return specRow(DataType, RowInput::List, "", "Type");
}

// The number at the start of a text, truncated toward zero, so that a list entry or stored spec
// can be read as a list position (5.9 gives 5).
int wholeOf(const std::string& text) {
    return static_cast<int>(numberAtStart(text));
}

} // namespace

// The dyno build returns its own list of rows early. Every other build shares the race summary and
// wind rows, and road racing only relabels speed and time and swaps the 60 ft time for the fastest
// lap.
SpecScreenLayout TrackConditions::layoutFor(ApplicationType type) {
    SpecScreenLayout l;
    l.title = "Track/Race Conditions";
    l.section = section::TestConditions;
    l.textFile = specScreenTextFile(type, section::TestConditions);
    if (type == ApplicationType::Dyno) {
        l.title = "Test Conditions";
        const char* details = "Engine and Dyno";
        l.rows = weatherRows("Weather Conditions");
        l.rows.push_back(dataType());
        l.rows.push_back(
            specRow(WaterTemperature, RowInput::Number, details, "Coolant Temp, deg F"));
        l.rows.push_back(specRow(OilTemperature, RowInput::Number, details, "Oil Temp, deg F"));
        l.rows.push_back(
            specRow(CorrectionStandard, RowInput::List, "Weather Conditions", "Corr. To"));
        l.rows.push_back(specRow(DriveTire, RowInput::Number, details, "Drive Tire Diameter, in"));
        return l;
    }
    l.rows = weatherRows(kWeatherFrame);
    l.rows.push_back(dataType());
    const char* race = "Race Summary";
    const bool road = type == ApplicationType::RoadRacing;
    SpecRowLayout length = specRow(TrackLength, RowInput::List, race, "Track Length, ft");
    // Kept as text because copyTimeSlip matches the trimmed value against the exact strings "1320"
    // and "660".
    length.storesText = true;
    l.rows.push_back(length);
    l.rows.push_back(
        specRow(AverageMph, RowInput::Number, race, road ? "Best Lap Speed" : "Trap Speed"));
    l.rows.push_back(specRow(SlipEt, RowInput::Number, race, road ? "Best Lap Time" : "ET"));
    // A number the time-slip matching reads, or the fastest lap that run detection offers.
    l.rows.push_back(specRow(road ? FastestLap : SlipSixtyFoot, RowInput::Number, race,
                             road ? "Fastest Lap" : "60 ft Time"));
    l.rows.push_back(specRow(WindSpeed, RowInput::Number, "Wind Conditions", "Wind Speed"));
    l.rows.push_back(specRow(TrackChoice, RowInput::List, "Wind Conditions", "Wind"));
    return l;
}

// typeAtOpening_ is the data type stored before any editing; askTypeChange compares the final
// value against it.
TrackConditions::TrackConditions(Workspace& ws, SpecScreenOptions options, Redetermine redetermine)
    : ws_(ws), screen_(ws, layoutFor(ws.appType), options, this),
      redetermine_(std::move(redetermine)),
      typeAtOpening_(ws.current.specValue(section::TestConditions, DataType)) {}

void TrackConditions::refreshLabels(SpecScreen& s) {
    const int methodRow = s.rowOf(WeatherInput);
    const int method = wholeOf(s.row(methodRow).text);
    // A test recorded with the weather station keeps that method on offer.
    std::vector<std::string> methods = s.row(methodRow).items;
    // Only method 6 needs the extra entry. Appending only while the list has exactly six items
    // keeps repeated refreshes from adding it twice.
    if (method > 5 && methods.size() == 6) {
        methods.push_back(weather_method::kStationName);
        s.setItems(methodRow, methods);
    }

    const WeatherLabels labels = weatherLabels(method);
    const int barometer = s.rowOf(Barometer), temperature = s.rowOf(AirTemperature),
              moisture = s.rowOf(HumidityOrDewPoint), elevation = s.rowOf(Elevation);
    s.setCaption(barometer, labels.barometer);
    s.setHelpText(barometer, labels.barometerHelp);
    s.setEnabled(barometer, labels.barometerOn);
    s.setCaption(temperature, "Air Temperature, deg F");
    s.setHelpText(temperature, "Outside air temperature in degrees F.  p 51");
    s.setEnabled(temperature, labels.temperatureOn);
    s.setCaption(moisture, labels.moisture);
    s.setHelpText(moisture, labels.moistureHelp);
    s.setEnabled(moisture, labels.moistureOn);
    s.setCaption(elevation, labels.elevation);
    s.setHelpText(elevation, labels.elevationHelp);
    // For the station method, elevationKept leaves the elevation row's enabled state as it already
    // was.
    if (!labels.elevationKept) s.setEnabled(elevation, labels.elevationOn);

    // The density altitudes come from the fields on screen, not the stored record, so they follow
    // the entries before they are stored.
    const SpecStore fields = s.fields();
    const WeatherResults air =
        computeWeatherFrom(ws_, WeatherSource::TestConditionsScreen, &fields);
    s.setText(s.rowOf(DensityAltitude), formatNumber(air.densityAltitude, "######0"));
    s.setText(s.rowOf(DryDensityAltitude), formatNumber(air.dryDensityAltitude, "######0"));

    const int wind = s.rowOf(TrackChoice);
    // rowOf gives a negative row when the layout has no wind list, as on the dyno screen. Wind
    // speed is enabled only when the wind position is above 0.
    if (wind >= 0) s.setEnabled(s.rowOf(WindSpeed), s.position(wind) > 0);
}

// Reacts only to the weather method list. oldText is that row's text before the change and
// supplies the old method.
void TrackConditions::listChanged(SpecScreen& s, int row, const std::string& oldText) {
    if (row != s.rowOf(WeatherInput)) return;
    const auto entry = [&](int spec) { return s.row(s.rowOf(spec)).text; };
    const WeatherEntries before{entry(Barometer), entry(AirTemperature), entry(HumidityOrDewPoint),
                                entry(Elevation)};
    const auto after =
        convertWeatherEntries(before, wholeOf(oldText), wholeOf(s.row(row).text), ws_.dialogs);
    // The elevation prompt was cancelled, so the method text is restored to match the unchanged
    // entries.
    if (!after) {
        s.setText(row, oldText);
        return;
    }
    // The temperature is not written back because convertWeatherEntries never changes it.
    s.setText(s.rowOf(Barometer), after->barometer);
    s.setText(s.rowOf(HumidityOrDewPoint), after->moisture);
    s.setText(s.rowOf(Elevation), after->elevation);
}

void TrackConditions::storeRules() {
    TestRecord& t = ws_.current;
    if (ws_.appType != ApplicationType::DragRacing) return;
    // Drag racing offers no lap types: places 1 and 2 of its list are unused.
    const double type = t.specNumber(section::TestConditions, DataType);
    if (type == data_type::CircleTrack || type == data_type::RoadCourse)
        t.setSpecValue(section::TestConditions, DataType, std::to_string(data_type::Custom));
    copyTimeSlip(t);
}

// The order matters: store puts the entries into the record first, storeRules applies the closing
// rules, the calculator then fills the moisture row, and refreshLabels recomputes the density
// altitudes with the new value.
void TrackConditions::buttonClicked(SpecScreen& s, int row) {
    if (row != s.rowOf(HumidityOrDewPoint)) return;
    s.store();
    storeRules();
    calculateMoisture();
    refreshLabels(s);
}

// Works as the inverse of the row's meaning. A dew-point method asks for the humidity and writes a
// dew point; a humidity method asks for a dew point and writes the humidity. Cancel or an invalid
// answer leaves the row unchanged.
void TrackConditions::calculateMoisture() {
    SpecScreen& s = screen_;
    const int moisture = s.rowOf(HumidityOrDewPoint);
    const double t = numberAtStart(s.row(s.rowOf(AirTemperature)).text);
    const std::string at = plainNumber(t) + " deg F";
    double value = 0;
    if (usesDewPoint(wholeOf(s.row(s.rowOf(WeatherInput)).text))) {
        const auto typed =
            ws_.dialogs.input("Relative Humidity in % at the air temperature of " + at + ":",
                              "Dew Point Calculator", "");
        if (!typed) return;
        const double humidity = numberAtStart(*typed);
        // Rejects text that is not a number and any value outside 0 to 100, such as "105" or "-3".
        if (!isNumberText(*typed) || humidity < 0 || humidity > 100) {
            ws_.dialogs.inform("Relative Humidity must be a number from 0 to 100 %.");
            return;
        }
        // No humidity gives no dew point.
        value = dewPointFromHumidity(t, humidity, 0);
    } else {
        const auto typed =
            ws_.dialogs.input("Dew Point in deg F at the air temperature of " + at + ":",
                              "Relative Humidity Calculator", "");
        if (!typed) return;
        if (!isNumberText(*typed)) {
            ws_.dialogs.inform("Dew Point must be a number of degrees F.");
            return;
        }
        value = humidityFor(t, numberAtStart(*typed));
    }
    s.setText(moisture, formatNumber(value, "###.0"));
    s.markChanged();
}

// The data-type list's text at that position, or an empty string when the position is outside the
// list.
std::string TrackConditions::typeName(int type) const {
    const SpecRow& row = screen_.row(screen_.rowOf(DataType));
    return type >= 0 && type < static_cast<int>(row.items.size())
               ? row.items[static_cast<std::size_t>(type)]
               : std::string();
}

void TrackConditions::askTypeChange() {
    TestRecord& t = ws_.current;
    const std::string now = t.specValue(section::TestConditions, DataType);
    // Trimmed on both sides, so a difference only in spaces does not count as a change.
    if (trim(now) == trim(typeAtOpening_)) return;
    const int types = static_cast<int>(screen_.row(screen_.rowOf(DataType)).items.size());
    const auto inList = [&](const std::string& text) {
        const double v = numberAtStart(text);
        // A valid type is a whole number that is a position in the list: "2.5", "-1" and any value
        // equal to the list size all fail.
        return isNumberText(text) && v == std::floor(v) && v >= 0 && v < types;
    };
    // An invalid old or new type forces Custom without asking, then falls through to write the
    // config file and redetermine the runs.
    if (!inList(now) || !inList(typeAtOpening_)) {
        ws_.dialogs.inform(kCriticalType);
        t.setSpecValue(section::TestConditions, DataType, std::to_string(data_type::Custom));
    } else if (!ws_.dialogs.askYesNo(
                   typeChangeQuestion(typeName(wholeOf(typeAtOpening_)), typeName(wholeOf(now))),
                   kTypeChangeTitle, Answer::Yes)) {
        // The user declined, so both the record and the screen row go back to the type at opening,
        // and nothing is written.
        t.setSpecValue(section::TestConditions, DataType, typeAtOpening_);
        screen_.setText(screen_.rowOf(DataType), typeAtOpening_);
        return;
    }
    // Without a test path, or when the write fails, the runs are not redetermined.
    if (t.testPath.empty() || !writeConfigFile(ws_, ConfigKind::Test, WriteMode::OwnPath)) return;
    if (redetermine_) redetermine_(ws_);
}

void TrackConditions::closing(SpecScreen& s) {
    storeRules();
    if (!s.options().forNewTest) askTypeChange();
}

// The ET and trap speed go to places chosen by the length, and the 60 ft time always goes to
// SlipTimes itself. For example, "1320" sends the ET to SlipTimes+4 and the speed to QuarterMph,
// while "1320.0" matches neither length and copies nothing.
void copyTimeSlip(TestRecord& test) {
    const std::string length = trim(test.specValue(section::TestConditions, TrackLength));
    int etPlace = 0, mphPlace = 0;
    if (length == "1320") {
        etPlace = race_spec::SlipTimes + 4;
        mphPlace = race_spec::QuarterMph;
    } else if (length == "660") {
        etPlace = race_spec::SlipTimes + 2;
        mphPlace = race_spec::EighthMph;
    } else {
        return;
    }
    const auto slip = [&](int spec) { return test.specValue(section::TestConditions, spec); };
    test.setSpecValue(section::RaceDetails, etPlace, slip(SlipEt));
    test.setSpecValue(section::RaceDetails, race_spec::SlipTimes, slip(SlipSixtyFoot));
    test.setSpecValue(section::RaceDetails, mphPlace, slip(AverageMph));
}

std::string typeChangeQuestion(const std::string& oldType, const std::string& newType) {
    return "You have changed the 'Type of Data' from:\n\n    " + oldType + "\n\nTo:\n\n    " +
           newType +
           "\n\nIf you keep this change, the program will redetermine how the data is divided up "
           "into Runs, changing how the data is analyzed.\n\nAre you sure you want to make this "
           "change?";
}

} // namespace kvl
