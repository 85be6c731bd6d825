#pragma once
// The example transmissions of the vehicle specs screen, "exmp\TRANS": 34 lines of notes, then
// per example its name, the position of its efficiency in the efficiency list and the ratios of
// gears 1 to 6 (0 for a gear it does not have).

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr int kTransmissionNoteLines = 34;
// The transmission list holds at most 41 entries, 7 of them the program's own.
inline constexpr std::size_t kExampleTransmissionLimit = 34;

struct ExampleTransmission {
    std::string name;
    int efficiencyPosition = 0;
    std::array<double, 6> ratios{};
    bool hasConverter() const; // a name beginning "Auto"
    int gearCount() const;     // non-zero ratios
};

std::vector<ExampleTransmission> parseExampleTransmissions(std::string bytes);

// Empty when the file cannot be read (the screen tells the user).
std::optional<std::vector<ExampleTransmission>> readExampleTransmissions(const Workspace& ws);

} // namespace kvl
