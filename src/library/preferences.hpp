#pragma once
// The user's program-wide choices, kept in the files "pref" and "pref2" of the program folder.

#include <array>
#include <string>

namespace kvl {

struct Workspace;

inline constexpr int kPreferenceCount = 40;
inline constexpr int kColourCurves = 48;
inline constexpr int kBackColours = 3;

// Positions of the preferences other code acts on.
namespace pref {
inline constexpr int FloppyDrive = 0, HistoryLength = 2, TorqueDecimals = 3, AutoEditNoise = 4,
                     TorqueOutput = 15, MatchTimeSlip = 16, Wheelbase = 19, QuellboxHighBaud = 34,
                     ProgramUnits = 36, EngineUnits = 37;
}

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

// Reads "pref" then "pref2" into the workspace's preferences; items the files do not hold keep
// their values. A colour table that is not whole becomes the standard table.
void readPreferences(Workspace& workspace);

// Writes both files whole. The suspension paths belong to the program configuration, not here.
// False when a file could not be written (the old file then stays as it was).
bool writePreferences(const Workspace& workspace);

} // namespace kvl
