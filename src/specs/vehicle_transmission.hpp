#pragma once
// The transmission of the vehicle screen: entry 8's list (direct drive, user-defined gearboxes of
// 1 to 6 gears, then the example transmissions), which gear rows (entries 11-16) are shown, and
// the questions that keep the type and the ratios in step.

#include "specs/example_transmissions.hpp"
#include "specs/vehicle_entries.hpp"

#include <array>
#include <string>
#include <vector>

namespace kvl {

class UserDialogs;
struct Workspace;

// Position of the first example transmission in the list; below it the position is the number of
// gears of a gearbox the user describes.
inline constexpr int kFirstExampleTransmission = 7;
inline constexpr int kMaxGears = 6;

struct TransmissionList {
    std::vector<std::string> names;            // entry 8's list
    std::vector<ExampleTransmission> examples; // at kFirstExampleTransmission onwards

    // The example at a list position; null for the program's own entries and positions past the
    // list.
    const ExampleTransmission* example(int position) const;
};

// "Direct Drive (1:1 trans gear)" for 0 gears, else "User Defined 3 Speed" and so on.
std::string standardTransmissionName(int gears);

// The list of entry 8 from the standard entries and the example file. A missing file is told
// and leaves the standard entries; examples whose numbers make no sense are left out with a
// message naming them.
TransmissionList readTransmissionList(const Workspace& ws);

// Which of gear rows 1 to 6 are shown: rows 1 to k for a gearbox of k gears, the rows of the
// non-zero ratios for an example.
std::array<bool, kMaxGears> shownGearRows(const VehicleEntries& entries);

// The transmission position the entries hold (0 when blank).
int transmissionPosition(const VehicleEntries& entries);

// Entry 8 chosen at `position`. An example is loaded only when the user agrees to its preview
// (`efficiencies` is entry 10's list); false when the choice is to go back to the previous one.
bool chooseTransmission(UserDialogs& dialogs, const TransmissionList& list,
                        const std::vector<std::string>& efficiencies, VehicleEntries& entries,
                        int position);

// Entry 10 + `gear` (1 to 6) left with `newText`, its limits checked; the entries still hold the
// previous ratio. A ratio of 0 that removes gears, or any change to an example, is asked first;
// false when the user keeps the previous ratio (which the entries still hold).
bool changeGearRatio(UserDialogs& dialogs, const TransmissionList& list, VehicleEntries& entries,
                     int gear, const std::string& newText);

} // namespace kvl
