/*
 * Carries out the vehicle screen's File menu on the workspace's current test. New blanks the
 * vehicle section after two questions. Open and Open Example share openVehicleFrom, which asks
 * about unsaved changes and then keeps offering the chooser until a file is read or the user
 * stops. Before a chosen file is read, its size is checked and its bytes are parsed against the
 * application type's layout, so a damaged file is refused with a reason. Both saves hand off to
 * writeConfigFile.
 */
#include "specs/vehicle_files.hpp"

#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/config_file.hpp"
#include "library/library.hpp"
#include "library/workspace.hpp"
#include "specs/vehicle_entries.hpp"

#include <cmath>
#include <filesystem>
#include <functional>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// A vehicle file is twenty lines and a comment; anything far larger is not one.
constexpr std::uintmax_t kLargestVehicleFile = 16u << 20;

// New points the vehicle here so that a later Save does not write the blanks over the file the
// specs came from.
fs::path untitledVehicle(const Workspace& ws) {
    return ws.programFile("Vehicle") / "Untitled";
}

// The file-name part of the vehicle path, or "Untitled" when that part is blank or only spaces.
std::string vehicleName(const TestRecord& test) {
    std::string name = splitPath(test.vehiclePath).fileName;
    return trim(name).empty() ? "Untitled" : name;
}

// The file's damage, when it can be read here at all; the reader reports the rest.
std::optional<std::string> damageOfFile(const Workspace& ws, const std::string& path) {
    // A size or bytes that cannot be read give no damage here, so readConfigFile meets the file
    // and reports its own error. The size is checked before any bytes are read, so an oversized
    // file is never loaded.
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size > kLargestVehicleFile) return "It is far larger than a vehicle file.";
    std::string bytes;
    if (!readFileBytes(path, bytes)) return std::nullopt;
    return vehicleFileDamage(bytes, ws.appType);
}

bool openVehicleFrom(Workspace& ws, const std::function<std::optional<std::string>()>& choose) {
    // Yes runs Save As and then ends the open whatever the save did, so the user must open again.
    // Cancel ends the open too. Any other answer goes on without saving.
    if (ws.current.vehicleChanged) {
        switch (askToSaveChangesTo(ws.dialogs, vehicleName(ws.current),
                                   "Update Current File before Opening New Vehicle")) {
        case Answer::Yes:
            saveVehicleAs(ws);
            return false;
        case Answer::Cancel:
            return false;
        default:
            break;
        }
    }
    // A damaged file shows its reason and offers the chooser again. A closed chooser ends the loop
    // with false.
    while (true) {
        std::optional<std::string> path = choose();
        if (!path) return false;
        if (auto damage = damageOfFile(ws, *path)) {
            ws.dialogs.inform("This vehicle file is damaged and can not be used:\n\n    " + *path +
                              "\n\n" + *damage);
            continue;
        }
        ConfigReadResult read = readConfigFile(ws, ConfigKind::Vehicle, ReadPurpose::Open, *path);
        if (read.ok()) return true;
        // Only a file the reader marks as kNotOurFile brings the chooser back. A vehicle file that
        // failed to read ends the open.
        if (read.validFile != kNotOurFile) return false;
    }
}

std::optional<std::string> chooseIn(Workspace& ws, const fs::path& folder) {
    return ws.dialogs.chooseFile("Open a File", folder.string(), {"All Files (*.*)"}, false);
}

} // namespace

bool newVehicle(Workspace& ws) {
    // The erase question defaults to No. A Save As that fails or is cancelled returns before
    // anything is blanked.
    if (!ws.dialogs.askYesNo("Do you want to erase all these Vehicle specs?", "Erase All Specs",
                             Answer::No))
        return false;
    // Specs the user wanted kept are not blanked unless they were saved.
    if (ws.dialogs.askYesNo("Save these specs to a file before blanking out these inputs?  (If you "
                            "say No, you must re-enter these specs by hand to recreate them.)",
                            "Save Inputs", Answer::Yes) &&
        !saveVehicleAs(ws))
        return false;
    // All 20 vehicle entries go through setSpecValue, and the vehicle comments are cleared with
    // them.
    TestRecord& t = ws.current;
    for (int number = 0; number < kVehicleEntries; ++number)
        t.setSpecValue(section::Vehicle, number, {});
    t.texts.vehicleComments.clear();
    // A later Save must not put the blanks over the file these specs came from.
    t.vehiclePath = untitledVehicle(ws).string();
    // The blank vehicle counts as unchanged, so opening another one asks nothing. The test itself
    // is marked changed.
    t.vehicleChanged = false;
    t.testChanged = true;
    return true;
}

bool openVehicle(Workspace& ws) {
    return openVehicleFrom(ws, [&ws]() -> std::optional<std::string> {
        // The library screens choose the file when the workspace has them; otherwise a plain file
        // dialog opens in the Vehicle folder.
        if (ws.libraryScreens) return ws.libraryScreens->chooseFileToOpen(ws, ConfigKind::Vehicle);
        return chooseIn(ws, ws.programFile("Vehicle"));
    });
}

bool openExampleVehicle(Workspace& ws) {
    return openVehicleFrom(ws, [&ws] { return chooseIn(ws, ws.programFile("XVehicle")); });
}

bool saveVehicle(Workspace& ws) {
    // A vehicle with no file name is written as UNTITLED in the Vehicle folder instead of asking
    // for a name.
    if (trim(splitPath(ws.current.vehiclePath).fileName).empty())
        ws.current.vehiclePath = (ws.programFile("Vehicle") / "UNTITLED").string();
    return writeConfigFile(ws, ConfigKind::Vehicle, WriteMode::OwnPath);
}

bool saveVehicleAs(Workspace& ws) {
    return writeConfigFile(ws, ConfigKind::Vehicle, WriteMode::AskName);
}

std::string vehicleScreenTitle(const TestRecord& test) {
    return "Vehicle Specs   [ " + vehicleName(test) + " ]";
}

std::optional<std::string> vehicleFileDamage(std::string_view bytes, ApplicationType type) {
    const SpecLayout& layout = SpecLayout::of(type);
    const ConfigFile file = parseConfig(bytes, ConfigKind::Vehicle, layout);
    // Only a file in the current format with this type's magic is judged. Anything else gives
    // nothing here, and the reader refuses it.
    if (!file.currentFormat || file.magic != vehicleMagic(type)) return std::nullopt;
    if (file.specs.size() < static_cast<std::size_t>(kVehicleEntries))
        return "It ends before all the vehicle specs.";
    for (int number = 0; number < kVehicleEntries; ++number) {
        const std::string text = trim(file.specs[static_cast<std::size_t>(number)]);
        // Blank entries pass. The layout gives each entry's kind. A list choice must be a whole
        // number: 2 passes and 2.5 is refused.
        if (text.empty()) continue;
        const SpecKind kind =
            layout.kind[static_cast<std::size_t>(layout.index(section::Vehicle, number))];
        const bool numeric = isNumberText(text);
        if (kind == SpecKind::Number && !numeric)
            return "Vehicle spec " + std::to_string(number) + " is not a number: " + text;
        if (kind == SpecKind::ListChoice &&
            (!numeric || numberAtStart(text) != std::floor(numberAtStart(text))))
            return "Vehicle spec " + std::to_string(number) + " is not a list choice: " + text;
    }
    return std::nullopt;
}

} // namespace kvl
