#pragma once
// The texts offered by the list-choice specs, read from the supplied list files of the program
// folder's COMBO folder. A list-choice spec stores the 0-based position of its text.

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr std::size_t kSpecListLimit = 41;

// The list file's name under the program folder for a spec, e.g. "COMBO\CMB3-8.DR".
std::string specListFile(const Workspace& ws, int section, int number);

// The items of a spec's list, at most 41, up to a line "-9999" or the end of the file. When the
// file cannot be read the user is told and nothing is returned.
std::optional<std::vector<std::string>> readSpecList(const Workspace& ws, int section, int number);

// The text a stored position selects; empty when the position is not in the list.
std::string listText(const std::vector<std::string>& list, const std::string& storedText);

} // namespace kvl
