/*
 * Finds, reads and looks up the choice lists offered for a spec. specListFile names the list file
 * for a section and spec number, adding a suffix for drag or road racing. readSpecList reads that
 * file and tells the user when it cannot. listText turns a stored value's leading number into the
 * matching list entry.
 */
#include "library/spec_lists.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"
#include "library/workspace.hpp"

#include <cmath>

namespace kvl {

std::string specListFile(const Workspace& ws, int section, int number) {
    // For example, section 3 and number 7 give COMBO\CMB3-7 with a single backslash, and ".DR" or
    // ".RR" may be appended below.
    std::string name = "COMBO\\CMB" + std::to_string(section) + "-" + std::to_string(number);
    // Drag racing and road racing offer their own choices for two test conditions, and road
    // racing its lap types among the types of data.
    if (section == section::TestConditions &&
        (number == test_spec::TrackLength || number == test_spec::TrackChoice)) {
        if (ws.appType == ApplicationType::DragRacing) name += ".DR";
        if (ws.appType == ApplicationType::RoadRacing) name += ".RR";
    }
    if (section == section::TestConditions && number == test_spec::DataType &&
        ws.appType == ApplicationType::RoadRacing)
        name += ".RR";
    return name;
}

std::optional<std::vector<std::string>> readSpecList(const Workspace& ws, int section, int number) {
    std::string bytes;
    if (!readFileBytes(ws.programFile(specListFile(ws, section, number)).string(), bytes)) {
        // The message names the section and spec number, and the caller receives nullopt.
        ws.dialogs.inform("Combo Data for Menu #" + signedText(section) + ", Spec #" +
                          signedText(number) +
                          " is not readable.  You may need to reinstall this program.");
        return std::nullopt;
    }
    LineReader in(std::move(bytes));
    return in.list(kSpecListLimit);
}

// Blank stored text gives an empty result. Otherwise the leading number is floored, so "2.7" picks
// list[2]. A negative position, or one at or past the list's size, also gives an empty result.
std::string listText(const std::vector<std::string>& list, const std::string& storedText) {
    if (trim(storedText).empty()) return {};
    double position = std::floor(numberAtStart(storedText));
    if (position < 0 || position >= static_cast<double>(list.size())) return {};
    return list[static_cast<std::size_t>(position)];
}

} // namespace kvl
