/*
 * Builds, reads and writes the table from port numbers to serial device paths. machinePortTable
 * lists the stable USB names and the /dev serial nodes, dropping built-in ports without hardware.
 * defaultPortTable then removes devices reached through a stable name, sorts the rest by orderKey
 * and numbers them from kFirstPortNumber. parsePortTable and encodePortTable convert the table to
 * and from the semicolon text that portTableFromEnvironment reads from KORVALOG_PORTS.
 */
#include "platform/port_table.hpp"

#include "base/text.hpp"
#include "platform/serial_port.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace kvl {
namespace {

constexpr std::string_view kStableNames = "/dev/serial/by-id/";
// Kinds of device in numbering order; anything else comes after them.
constexpr std::string_view kDeviceKinds[] = {"/dev/ttyUSB", "/dev/ttyACM", "/dev/ttyS"};

// Sorts ttyS2 before ttyS10, which a plain text order would not.
auto orderKey(const std::string& device) {
    // The key is (group, number, path): stable names form group 0 and the listed kinds groups 1 to
    // 3. Anything else, or a kind whose suffix digitsNumber does not read as a number, goes in the
    // last group. For example, /dev/ttyS2 gives (3, 2, ...) and sorts before /dev/ttyS10 with (3,
    // 10, ...).
    if (device.starts_with(kStableNames)) return std::tuple(0, 0, device);
    for (int kind = 0; kind < std::ssize(kDeviceKinds); ++kind) {
        std::string_view prefix = kDeviceKinds[kind];
        if (!device.starts_with(prefix)) continue;
        if (auto n = digitsNumber(std::string_view(device).substr(prefix.size())))
            return std::tuple(kind + 1, *n, device);
    }
    return std::tuple(int(std::size(kDeviceKinds)) + 1, 0, device);
}

// Built-in ports the kernel reserves without hardware behind them report the type 0.
bool isPhantomPort(const std::filesystem::path& device) {
    std::ifstream type("/sys/class/tty/" + device.filename().string() + "/type");
    int value = -1;
    // A missing or unreadable type file keeps the port.
    return type >> value && value == 0;
}

} // namespace

bool PortTable::assign(int number, std::string device) {
    if (number < kFirstPortNumber || number > kLastPortNumber || device.empty()) return false;
    // An existing entry for the number is replaced.
    devices_[number] = std::move(device);
    return true;
}

std::string PortTable::deviceOf(int number) const {
    auto it = devices_.find(number);
    return it == devices_.end() ? std::string() : it->second;
}

std::optional<PortTable> parsePortTable(std::string_view text) {
    PortTable table;
    while (!text.empty()) {
        auto end = text.find(';');
        std::string_view entry = text.substr(0, end);
        // Blank entries are skipped, so "1=/dev/ttyUSB0;;2=/dev/ttyS0;" gives two ports.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (trim(entry).empty()) continue;
        auto equals = entry.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        auto number = digitsNumber(trim(entry.substr(0, equals)));
        // Checking deviceOf before assigning is what rejects a number given twice.
        if (!number || !table.deviceOf(*number).empty() ||
            !table.assign(*number, trim(entry.substr(equals + 1))))
            return std::nullopt;
    }
    return table;
}

std::string encodePortTable(const PortTable& table) {
    std::string text;
    for (const auto& [number, device] : table.entries()) {
        if (!text.empty()) text += ';';
        text += std::to_string(number) + '=' + device;
    }
    return text;
}

PortTable defaultPortTable(const std::vector<std::string>& devices,
                           const std::map<std::string, std::string>& linkTargets) {
    std::set<std::string> behindStableName;
    // Only links whose stable name is itself among the devices hide their target.
    for (const auto& [name, target] : linkTargets)
        if (std::find(devices.begin(), devices.end(), name) != devices.end())
            behindStableName.insert(target);
    std::vector<std::string> ordered;
    for (const auto& device : devices)
        if (!behindStableName.contains(device) &&
            std::find(ordered.begin(), ordered.end(), device) == ordered.end())
            ordered.push_back(device);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return orderKey(a) < orderKey(b); });
    PortTable table;
    // Devices past the last port number are left out.
    for (int i = 0; i < std::ssize(ordered) && kFirstPortNumber + i <= kLastPortNumber; ++i)
        table.assign(kFirstPortNumber + i, ordered[i]);
    return table;
}

PortTable machinePortTable() {
    namespace fs = std::filesystem;
    std::vector<std::string> devices;
    std::map<std::string, std::string> linkTargets;
    std::error_code listError, devError;
    // Errors are held in error codes, so a missing by-id folder or /dev simply lists nothing. A
    // link that cannot be resolved leaves its target listed as well.
    for (const auto& entry : fs::directory_iterator(fs::path(kStableNames), listError)) {
        std::string name = entry.path().string();
        devices.push_back(name);
        std::error_code linkError;
        auto target = fs::canonical(entry.path(), linkError);
        if (!linkError) linkTargets[name] = target.string();
    }
    for (const auto& entry : fs::directory_iterator("/dev", devError)) {
        std::string name = entry.path().string();
        bool serial = std::any_of(std::begin(kDeviceKinds), std::end(kDeviceKinds),
                                  [&](std::string_view kind) { return name.starts_with(kind); });
        // Only ttyS nodes are checked for phantoms; USB and ACM nodes are kept as found.
        if (serial && !(name.starts_with("/dev/ttyS") && isPhantomPort(entry.path())))
            devices.push_back(name);
    }
    return defaultPortTable(devices, linkTargets);
}

WithNotices<PortTable> portTableFromEnvironment(PortTable defaultTable) {
    const char* value = std::getenv("KORVALOG_PORTS");
    if (value == nullptr) return {std::move(defaultTable), {}};
    if (auto table = parsePortTable(value)) return {std::move(*table), {}};
    return {std::move(defaultTable),
            {Notice("KORVALOG_PORTS=\"" + std::string(value) +
                        "\" is not a port table such as \"1=/dev/ttyUSB0;2=/dev/ttyS0\" (port "
                        "numbers 1 to 20); the machine's own ports are used instead.",
                    "Port Table", NoticeKind::Warning)}};
}

} // namespace kvl
