/*
 * Builds entry 8's transmission list and keeps the type, clutch/converter, efficiency and gear
 * ratio entries in step. Positions below kFirstExampleTransmission mean a user gearbox of that
 * many gears; positions from there on index the examples read from the example file.
 * chooseTransmission loads an example's specs after a preview. changeGearRatio asks before a ratio
 * change that drops gears or leaves an example, and then sets the type to a gear count. Both work
 * on the entries passed in and change them only when they return true.
 */
#include "specs/vehicle_transmission.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

std::string& ratioEntry(VehicleEntries& entries, int gear) {
    return vehicleEntry(entries, vehicle_spec::FirstGear + gear - 1);
}

double ratio(const VehicleEntries& entries, int gear) {
    return numberAtStart(vehicleEntry(entries, vehicle_spec::FirstGear + gear - 1));
}

// A gear counts when its ratio reads as non-zero.
int nonZeroGears(const VehicleEntries& entries) {
    int count = 0;
    for (int gear = 1; gear <= kMaxGears; ++gear)
        if (ratio(entries, gear) != 0) ++count;
    return count;
}

// Gear `gear` and every higher one taken out of the gearbox.
void dropGearsFrom(VehicleEntries& entries, int gear) {
    // Clears the given gear and all above it; for example, gear 3 clears gears 3 to 6.
    for (int g = gear; g <= kMaxGears; ++g)
        ratioEntry(entries, g).clear();
}

// The type a gear question names; the list itself says "User Defined".
std::string questionTypeName(int gears) {
    // 0 gears gives "Direct Drive"; any other count gives a "User Specified" name for the gear
    // questions.
    return gears == 0 ? "Direct Drive" : "User Specified" + signedText(gears) + " Speed";
}

std::string ratioText(double value) {
    // A zero ratio leaves the entry blank.
    return value == 0 ? std::string() : plainNumber(value);
}

bool usable(const ExampleTransmission& example) {
    // An example needs an efficiency position of at least 0, and every ratio must be finite and
    // not negative. A zero ratio is allowed.
    return example.efficiencyPosition >= 0 &&
           std::all_of(example.ratios.begin(), example.ratios.end(),
                       [](double r) { return std::isfinite(r) && r >= 0; });
}

std::string examplePreview(const ExampleTransmission& example,
                           const std::vector<std::string>& efficiencies) {
    std::string text =
        "Do you want these transmission specs loaded?\n\n   Name = " + example.name +
        "\n   Clutch/Converter = " + (example.hasConverter() ? "Converter" : "Clutch") +
        "\n   Efficiency = " + listText(efficiencies, std::to_string(example.efficiencyPosition));
    // Only the non-zero gears are listed in the preview.
    for (int gear = 1; gear <= kMaxGears; ++gear) {
        double r = example.ratios[static_cast<std::size_t>(gear - 1)];
        if (r != 0) text += "\n   Gear #" + std::to_string(gear) + " = " + plainNumber(r);
    }
    return text;
}

} // namespace

const ExampleTransmission* TransmissionList::example(int position) const {
    // Position 7 is examples[0] and 8 is examples[1]. Below 7 or past the end gives null.
    if (position < kFirstExampleTransmission) return nullptr;
    auto index = static_cast<std::size_t>(position - kFirstExampleTransmission);
    return index < examples.size() ? &examples[index] : nullptr;
}

std::string standardTransmissionName(int gears) {
    return gears == 0 ? "Direct Drive (1:1 trans gear)"
                      : "User Defined" + signedText(gears) + " Speed";
}

TransmissionList readTransmissionList(const Workspace& ws) {
    TransmissionList list;
    // Seven standard names, one for each count from 0 to 6, fill positions 0 to 6, so the examples
    // start at kFirstExampleTransmission.
    for (int gears = 0; gears <= kMaxGears; ++gears)
        list.names.push_back(standardTransmissionName(gears));
    // This path is only used in messages.
    const std::string shownPath = joinPath(joinPath(ws.programFolder.string(), "exmp"), "trans");
    auto examples = readExampleTransmissions(ws);
    // Without the file, the list holds only the standard names.
    if (!examples) {
        ws.dialogs.inform("Your file of Example Transmissions is missing from:\n\n    " +
                          shownPath);
        return list;
    }
    std::string leftOut;
    for (ExampleTransmission& example : *examples) {
        // Unusable examples are left out of both vectors, so positions past 6 still match indices
        // into examples.
        if (!usable(example)) {
            leftOut += "\n    " + example.name;
            continue;
        }
        list.names.push_back(example.name);
        list.examples.push_back(std::move(example));
    }
    if (!leftOut.empty())
        ws.dialogs.inform("These example transmissions have a negative ratio or efficiency and "
                          "are left out of the list:\n" +
                          leftOut + "\n\nCorrect them in:\n\n    " + shownPath);
    return list;
}

int transmissionPosition(const VehicleEntries& entries) {
    double position = numberAtStart(vehicleEntry(entries, vehicle_spec::Transmission));
    // A damaged entry must not overflow the conversion.
    return position < 0 ? 0 : static_cast<int>(std::min(position, 1000.0));
}

std::array<bool, kMaxGears> shownGearRows(const VehicleEntries& entries) {
    std::array<bool, kMaxGears> shown{};
    const int position = transmissionPosition(entries);
    // A user gearbox of k gears shows rows 1 to k, and position 0 shows none. An example shows the
    // rows with non-zero ratios: ratios 2.5, 1.5, 1, 0, 0, 0 show rows 1 to 3.
    for (int gear = 1; gear <= kMaxGears; ++gear)
        shown[static_cast<std::size_t>(gear - 1)] =
            position < kFirstExampleTransmission ? gear <= position : ratio(entries, gear) != 0;
    return shown;
}

bool chooseTransmission(UserDialogs& dialogs, const TransmissionList& list,
                        const std::vector<std::string>& efficiencies, VehicleEntries& entries,
                        int position) {
    if (position < 0) return false;
    // A standard position is set without a question and leaves the ratios as they were.
    if (position < kFirstExampleTransmission) {
        vehicleEntry(entries, vehicle_spec::Transmission) = std::to_string(position);
        return true;
    }
    const ExampleTransmission* example = list.example(position);
    // A position past the examples, or a No to the preview, leaves the entries untouched.
    if (example == nullptr || !dialogs.askYesNo(examplePreview(*example, efficiencies),
                                                "Transmission Preview", Answer::Yes))
        return false;
    vehicleEntry(entries, vehicle_spec::Transmission) = std::to_string(position);
    // The clutch/converter entry becomes 1 for a converter and 0 for a clutch. Every gear entry is
    // overwritten, and unused gears are blanked.
    vehicleEntry(entries, vehicle_spec::ClutchConverter) = example->hasConverter() ? "1" : "0";
    vehicleEntry(entries, vehicle_spec::Efficiency) = std::to_string(example->efficiencyPosition);
    for (int gear = 1; gear <= kMaxGears; ++gear)
        ratioEntry(entries, gear) = ratioText(example->ratios[static_cast<std::size_t>(gear - 1)]);
    return true;
}

bool changeGearRatio(UserDialogs& dialogs, const TransmissionList& list, VehicleEntries& entries,
                     int gear, const std::string& newText) {
    if (gear < 1 || gear > kMaxGears) return false;
    const double newRatio = numberAtStart(newText);
    const int position = transmissionPosition(entries);
    const int remaining = gear - 1;
    const bool zero = newRatio == 0;
    // The change is built in a copy; the entries are replaced only on a true return.
    VehicleEntries changed = entries;
    ratioEntry(changed, gear) = newText;
    if (zero) dropGearsFrom(changed, gear);

    // For a user gearbox, only a zero in a gear it has asks anything. Setting gear 3 of a 5-speed
    // to 0 clears gears 3 to 6 and makes the type position 2.
    if (position < kFirstExampleTransmission) {
        // A gear the gearbox does not have is not shown; taking it out changes nothing.
        if (zero && gear <= position) {
            if (!dialogs.askYesNo("By setting this Gear Ratio to 0, the program will also zero "
                                  "out all gear ratios higher.  The transmission Type will be "
                                  "changed to:\n\n    " +
                                      questionTypeName(remaining) +
                                      "\n\nDo you want to change this Gear Ratio anyway?",
                                  "Change # Transmission Gears", Answer::No))
                return false;
            vehicleEntry(changed, vehicle_spec::Transmission) = std::to_string(remaining);
        }
        entries = std::move(changed);
        return true;
    }

    // For an example, a ratio equal in value to the previous one asks nothing, so typing 3.0 over
    // 3 keeps the example.
    if (newRatio == ratio(entries, gear)) {
        entries = std::move(changed);
        return true;
    }
    // Zeroing gear g leaves g-1 gears. Otherwise the count is the non-zero ratios after the
    // change: changing gear 2 of a 4-gear example gives 4.
    const int gears = zero ? remaining : nonZeroGears(changed);
    // A position past the names gives an empty name in the question.
    const std::string name = static_cast<std::size_t>(position) < list.names.size()
                                 ? list.names[static_cast<std::size_t>(position)]
                                 : std::string();
    const std::string because =
        zero ? "Because this ratio is 0, this gear will be eliminated from the transmission, and "
               "the"
             : "The";
    if (!dialogs.askYesNo("By changing this Gear Ratio, these specs no longer represent the "
                          "example transmission:\n\n    " +
                              name + "\n\n" + because + " name will be changed to: \n\n    " +
                              questionTypeName(gears) +
                              "\n\nDo you want to change this Gear Ratio anyway?",
                          "Example Transmission Will Be Changed", Answer::No))
        return false;
    // The type becomes that gear count, so the entries no longer name the example.
    vehicleEntry(changed, vehicle_spec::Transmission) = std::to_string(gears);
    entries = std::move(changed);
    return true;
}

} // namespace kvl
