#pragma once
// The "Engine Log Book" screen's own rules while it is open: which jet rows the fuel system
// shows, the comparison run and its labels, the suggested jets and their colours, File > New and
// the valve-lift calculator's question. Hooks are listed in engine_specs.hpp.

#include "calc/weather.hpp"
#include "specs/engine_jets.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr const char* kEngineLogBookTitle = "Engine Log Book";

// The jet rows (0 to 4) a fuel system text shows: carburetors ("Single" 1 ... "Quad" 4) times
// barrels ("2 Barrel" 2, another "Barrel" 4, none 0); row k is shown when that is at least 2k.
int jetRowsShown(std::string_view fuelSystemText);

// What the log book knows of the comparison run.
struct ComparedRun {
    std::string number; // as typed; empty: none
    bool read = false;  // its test was found and read
    std::string fuelSystem;
    WeatherResults weather;
    // "From Seq # 12", "File: ..." and the two density altitudes of each test.
    std::string fromLabel, fileLabel;
    std::string densityAltitude, dryDensityAltitude;                     // this test
    std::string comparisonDensityAltitude, comparisonDryDensityAltitude; // the comparison run
};

// A jet cell's text as shown ("n/a", a size, or empty for a row not shown) and its colour.
struct JetCell {
    std::string text;
    JetColour colour = JetColour::Plain;
};
using JetCells = std::array<JetCell, 8>; // column 1 rows 1 to 4, then column 2

enum class ValveLift { Intake, Exhaust };

class EngineLogBook {
  public:
    // Called when the screen opens, with the texts of the fuel system list (entry 0): reads the
    // comparison run that entry 20 names.
    EngineLogBook(Workspace& ws, std::vector<std::string> fuelSystems);

    const char* title() const { return kEngineLogBookTitle; }
    // Rows of the jet table shown for the stored fuel system.
    int rowsShown() const;

    // Called when entry 20 ("Comparison Run #") is left: looks the run up in the run registry,
    // reads its test and copies its jets (21-28), power valves as diameters (43-46) and density
    // altitudes (37, 38). When it cannot be read those entries are blanked.
    void comparisonRunChanged();
    const ComparedRun& comparison() const { return comparison_; }

    // Called after the comparison run is read and whenever a jet, power valve or the fuel system
    // changes: stores the suggested jets (29-36) and gives the cells. When the fuel systems
    // differ, every cell is "n/a" and the user is told, once while the screen is open.
    JetCells suggestJets();

    // File > New: asks, then blanks the log book's entries in all four tabs. True when blanked.
    bool eraseAll();

    // The valve-lift calculator button: which valve to compute for.
    ValveLift askValveLift() const;

  private:
    Workspace& ws_;
    std::vector<std::string> fuelSystems_;
    ComparedRun comparison_;
    bool mismatchShown_ = false;
};

// "File: " + the run's path shown: relative to the library, without ".cfg", at most 25 characters
// of its end.
std::string comparisonFileLabel(const Workspace& ws, const std::string& path);

} // namespace kvl
