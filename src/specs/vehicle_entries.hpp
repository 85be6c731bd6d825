#pragma once
// The vehicle screen's entries while it is open: entries 0 to 19 of the vehicle section as texts,
// numbered as vehicle_spec names them.

#include "formats/spec_numbers.hpp"

#include <array>
#include <string>

namespace kvl {

inline constexpr int kVehicleEntries = 20;
// How the entries a body type fills are shown (the area in square feet).
inline constexpr const char* kDragCoefficientFormat = "##.00";
inline constexpr const char* kFrontalAreaFormat = "#####0";
using VehicleEntries = std::array<std::string, kVehicleEntries>;

inline std::string& vehicleEntry(VehicleEntries& entries, int number) {
    return entries[static_cast<std::size_t>(number)];
}
inline const std::string& vehicleEntry(const VehicleEntries& entries, int number) {
    return entries[static_cast<std::size_t>(number)];
}

} // namespace kvl
