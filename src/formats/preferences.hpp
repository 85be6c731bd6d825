#pragma once
// The user's program-wide choices and the two files that keep them, "pref" and "pref2".

#include <array>
#include <string>

namespace kvl {

inline constexpr int kPreferenceCount = 40;
inline constexpr int kColourCurves = 48;
inline constexpr int kBackColours = 3;

// Positions of the preferences; each holds the 0-based position of its choice.
namespace pref {
inline constexpr int FloppyDrive = 0, GraphTitleSource = 1, HistoryLength = 2, TorqueDecimals = 3,
                     AutoEditNoise = 4, AutoscaleNewGraph = 5, PrinterFont = 6,
                     RequireEngineNumber = 7, PrintedGraphWidth = 8, MainScreenLines = 9,
                     MainScreenIncrement = 10, MainScreenFiltering = 11, DisplaySummary = 12,
                     LaptopGraphAdjustment = 13, WarnRunNumberChange = 14, TorqueOutput = 15,
                     MatchTimeSlip = 16, CheckOtherComPorts = 17, SummaryDensityAltitude = 18,
                     Wheelbase = 19, AllowCorrection = 20, RpmSpecsFollowMain = 21,
                     ChassisTorqueAtRollers = 22, HighResolutionDynoRpm = 23,
                     ResizeCurrentReadings = 24, EngineRpmCalculated = 25, EngineRpmTo60000 = 26,
                     KorvalogIIEnginePpr = 27, WarnNotDynoRun = 28, MinimumEt = 29,
                     SameTorquePowerScale = 30, OpticalIsolatorPower = 31, DisplayTestRunLog = 32,
                     DivideBy2Ipu = 33, QuellboxHighBaud = 34, SuspensionVersion = 35,
                     ProgramUnits = 36, EngineUnits = 37;
} // namespace pref

// Colour codes 0-15 per curve 1-48 for the back colours black, white and light grey.
using ColourTable = std::array<std::array<int, kColourCurves>, kBackColours>;

// The curve colours used when the user has set none. The graph drawing layer will own this rule;
// until it exists it lives here, and everything asks this one function for it.
ColourTable standardColourTable();

struct Preferences {
    std::array<int, kPreferenceCount> values{};
    std::array<std::string, 2> headingLines;
    std::string reservedLine; // written back as read
    std::string customerWord = "Customer";
    int useUserColours = 0;
    ColourTable userColourTable = standardColourTable();
    std::array<std::string, 2> suspensionPaths;

    // Derived on every read and on OK.
    int historyLength = 25;
    std::string torqueFormat = "######0";
    std::string torqueWord = "Tq";
    std::string powerWord = "HP";

    int operator[](int position) const { return values.at(static_cast<std::size_t>(position)); }
    bool metric() const { return values[pref::ProgramUnits] == 1; }
};

// Sets historyLength, torqueFormat, torqueWord and powerWord from the values.
void deriveValues(Preferences& preferences);

// The two files' names in the program folder.
inline constexpr const char* kPrefFile = "pref";
inline constexpr const char* kPref2File = "pref2";

// Reads the bytes of "pref" then "pref2" (either may be missing) into `preferences`; items the
// files do not hold keep their values. A colour table that is not whole becomes the standard table.
void parsePreferences(const std::string* prefBytes, const std::string* pref2Bytes,
                      Preferences& preferences);

// The two files' bytes, whole. The suspension paths belong to the program configuration, not here.
std::string encodePref(const Preferences& preferences);
std::string encodePref2(const Preferences& preferences);

} // namespace kvl
