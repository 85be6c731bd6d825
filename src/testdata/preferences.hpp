#pragma once
// The user's program-wide choices, kept in the files "pref" and "pref2" of the program folder.

#include <array>
#include <string>

namespace kvl {

inline constexpr int kPreferenceCount = 40;
inline constexpr int kColourCurves = 48;
inline constexpr int kBackColours = 3;

// Positions of the preferences other code acts on.
namespace pref {
inline constexpr int FloppyDrive = 0, HistoryLength = 2, TorqueDecimals = 3, AutoEditNoise = 4,
                     TorqueOutput = 15, MatchTimeSlip = 16, QuellboxHighBaud = 34,
                     ProgramUnits = 36, EngineUnits = 37;
}

struct Preferences {
    std::array<int, kPreferenceCount> values{};
    std::array<std::string, 2> headingLines;
    std::string reservedLine; // written back as read
    std::string customerWord = "Customer";
    int useUserColours = 0;
    std::array<std::array<int, kColourCurves>, kBackColours> userColourTable{};
    std::array<std::string, 2> suspensionPaths;

    // Derived on every read and on OK.
    int historyLength = 25;
    std::string torqueFormat = "######0";
    std::string torqueWord = "Tq";
    std::string powerWord = "HP";

    int operator[](int position) const { return values.at(static_cast<std::size_t>(position)); }
    bool metric() const { return values[pref::ProgramUnits] == 1; }
};

} // namespace kvl
