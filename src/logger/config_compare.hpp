#pragma once
// How a Korvalog II's configuration image differs from the program's, in the lines shown to the
// user.

#include "logger/config_image.hpp"

#include <string>
#include <vector>

namespace kvl {

inline constexpr std::size_t kShownDifferences = 16;

// The differences, the box's side named, at most 16 lines and then "And possibly more...".
// `boxSegments` is the count the box reported when it was identified.
std::vector<std::string> configDifferences(const ConfigFields& box, int boxSegments,
                                           const ConfigFields& wanted);

// True when an image that passes the whole-image sum still looks damaged inside: a block sum,
// the marker, the layout version or a field out of range.
bool configDetailsCorrupt(const ConfigImage& image);

// The compare's result message.
std::string compareMessage(const std::vector<std::string>& differences, bool detailsCorrupt);

} // namespace kvl
