#pragma once
// The printer's fonts: the text font of the printer-font preference and the fixed-pitch font of
// tables, chosen from the families the printer offers. The old family names rarely exist on
// today's machines, so each falls back to the kind of face it stands for.

#include <string>
#include <vector>

namespace kvl {

// The text font for the printer-font preference's value (0 Arial, 3 MS Sans, 4 Times New Roman,
// else Univers); blank only when `families` is empty.
std::string chooseTextFont(const std::vector<std::string>& families, int preference);

// The fixed-pitch font for tables; blank only when `families` is empty.
std::string chooseFixedFont(const std::vector<std::string>& families);

} // namespace kvl
