/*
 * Keeps report settings as named files in the ReportFormats folder through the shared named-format
 * functions, and runs the logic of the saved-settings panel. reportFormatText and
 * parseReportFormat are the two directions of the file layout. The panel keeps the listed names
 * and the name field, takes the menu's values through current_ and gives a loaded format back to
 * the menu through apply_.
 */
#include "graphs/report_formats.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace kvl {

std::filesystem::path reportFormatsFolder(const Workspace& ws) {
    return ws.programFile(kReportFormatsFolder);
}

std::string reportFormatText(const ReportSettings& settings) {
    LineWriter out;
    for (const std::string& value : settings.values) {
        // One value per line: a line break inside one would shift every later value.
        std::string line = value;
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::replace(line.begin(), line.end(), '\n', ' ');
        out.line(line);
    }
    // Each flag is written as 1 or 0, whatever nonzero value it held.
    for (int flag : settings.selected)
        out.number(flag != 0 ? 1 : 0);
    return out.bytes();
}

void parseReportFormat(std::string bytes, ReportSettings& settings) {
    LineReader in(std::move(bytes));
    // Values are read in order. At the first missing line, parsing stops and the remaining values
    // and flags keep what they held.
    for (std::string& value : settings.values)
        if (!in.next(value)) return;
    for (int& flag : settings.selected) {
        double value = 0;
        if (!in.nextNumber(value)) return;
        // A flag is set when its number rounds to a nonzero value: 0.6 gives 1, while 0.4 or NaN
        // gives 0. The clamp keeps lround within range.
        flag = std::isfinite(value) && std::lround(std::clamp(value, -2.0, 2.0)) != 0 ? 1 : 0;
    }
}

std::vector<std::string> listReportFormats(const Workspace& ws) {
    return listFormatFiles(reportFormatsFolder(ws));
}

bool readReportFormat(const Workspace& ws, std::string_view name, ReportSettings& settings) {
    std::string bytes;
    if (!readFormatFile(reportFormatsFolder(ws), name, bytes)) return false;
    parseReportFormat(std::move(bytes), settings);
    return true;
}

bool writeReportFormat(const Workspace& ws, std::string_view name, const ReportSettings& settings) {
    return writeFormatFile(reportFormatsFolder(ws), name, reportFormatText(settings));
}

bool deleteReportFormat(const Workspace& ws, std::string_view name) {
    return deleteFormatFile(reportFormatsFolder(ws), name);
}

ReportFormatsPanel::ReportFormatsPanel(Workspace& ws, std::function<ReportSettings()> current,
                                       std::function<void(const ReportSettings&)> apply,
                                       std::function<void(const ReportSettings&)> store)
    : ws_(ws), current_(std::move(current)), apply_(std::move(apply)), store_(std::move(store)) {}

void ReportFormatsPanel::open(std::string_view reportName) {
    std::error_code ec;
    // A failure to make the folder is held in ec and not reported.
    std::filesystem::create_directories(reportFormatsFolder(ws_), ec);
    visible_ = true;
    refreshList();
    std::string wanted = trim(reportName);
    // Only the first name that matches without regard to case is loaded, and a blank report name
    // loads nothing.
    for (const std::string& name : names_)
        if (!wanted.empty() && equalsNoCase(name, wanted)) {
            name_ = name;
            load(name);
            break;
        }
}

void ReportFormatsPanel::setName(std::string_view name) {
    name_ = formatNameField(name);
}

void ReportFormatsPanel::choose(int index) {
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    name_ = names_[static_cast<std::size_t>(index)];
    load(name_);
}

bool ReportFormatsPanel::save() {
    // The menu's values are stored as the report settings before the name is checked, so they are
    // stored even when the save is refused.
    ReportSettings settings = current_ ? current_() : ReportSettings{};
    if (store_) store_(settings);
    auto saved = saveNamedFormat(ws_.dialogs, reportFormatsFolder(ws_), name_, "Report",
                                 reportFormatText(settings));
    if (!saved) return false;
    // The name written under is kept, and its letter case can differ from what was typed.
    name_ = *saved;
    refreshList();
    return true;
}

bool ReportFormatsPanel::remove() {
    std::string name = trim(name_);
    if (name.empty() || !confirmFormatDelete(ws_.dialogs, name)) return false;
    bool deleted = deleteReportFormat(ws_, name);
    // The name field is cleared and the list reread even when nothing was deleted.
    name_.clear();
    refreshList();
    return deleted;
}

void ReportFormatsPanel::ok() {
    std::string name = trim(name_);
    if (!name.empty()) load(name);
    visible_ = false;
}

void ReportFormatsPanel::refreshList() {
    names_ = listReportFormats(ws_);
}

bool ReportFormatsPanel::load(const std::string& name) {
    // Reading starts from the menu's current values, so a short file leaves the rest of the menu
    // as it was.
    ReportSettings settings = current_ ? current_() : ReportSettings{};
    if (!readReportFormat(ws_, name, settings)) {
        ws_.dialogs.inform(kFormatMissing);
        return false;
    }
    if (apply_) apply_(settings);
    return true;
}

} // namespace kvl
