#include "graphs/report_formats.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// A format file is 111 short lines; anything far larger is not one of ours.
constexpr std::uintmax_t kLargestFormatFile = 64u << 10;

// The first `limit` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t limit) {
    std::size_t count = 0, at = 0;
    while (at < text.size()) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            if (count == limit) break;
            ++count;
        }
        ++at;
    }
    return std::string(text.substr(0, at));
}

std::optional<fs::path> existingFormat(const Workspace& ws, std::string_view name) {
    if (!usableFormatName(name)) return std::nullopt;
    auto found = findNoCase(reportFormatsFolder(ws), name);
    std::error_code ec;
    if (!found || !fs::is_regular_file(*found, ec)) return std::nullopt;
    return found;
}

} // namespace

fs::path reportFormatsFolder(const Workspace& ws) {
    return ws.programFile(kReportFormatsFolder);
}

bool usableFormatName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.back() == '.' || name.back() == ' ')
        return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return name.find("..") == std::string_view::npos;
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
    for (int flag : settings.selected)
        out.number(flag != 0 ? 1 : 0);
    return out.bytes();
}

void parseReportFormat(std::string bytes, ReportSettings& settings) {
    LineReader in(std::move(bytes));
    for (std::string& value : settings.values)
        if (!in.next(value)) return;
    for (int& flag : settings.selected) {
        double value = 0;
        if (!in.nextNumber(value)) return;
        flag = std::isfinite(value) && std::lround(std::clamp(value, -2.0, 2.0)) != 0 ? 1 : 0;
    }
}

std::vector<std::string> listReportFormats(const Workspace& ws) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(reportFormatsFolder(ws), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // Hidden files are the save's temporary files, never formats.
        if (name.empty() || name.front() == '.') continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = toUpper(a), ub = toUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

bool readReportFormat(const Workspace& ws, std::string_view name, ReportSettings& settings) {
    auto path = existingFormat(ws, name);
    if (!path) return false;
    std::error_code ec;
    auto size = fs::file_size(*path, ec);
    std::string bytes;
    if (ec || size > kLargestFormatFile || !readFileBytes(path->string(), bytes)) return false;
    parseReportFormat(std::move(bytes), settings);
    return true;
}

bool writeReportFormat(const Workspace& ws, std::string_view name, const ReportSettings& settings) {
    if (!usableFormatName(name)) return false;
    fs::path folder = reportFormatsFolder(ws);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing file keeps its letter case; a new one is named as typed.
    fs::path path = resolveNoCase(folder, name);
    return saveFileAtomically(path.string(), reportFormatText(settings)).ok;
}

bool deleteReportFormat(const Workspace& ws, std::string_view name) {
    auto path = existingFormat(ws, name);
    std::error_code ec;
    return path && fs::remove(*path, ec);
}

ReportFormatsPanel::ReportFormatsPanel(Workspace& ws, std::function<ReportSettings()> current,
                                       std::function<void(const ReportSettings&)> apply,
                                       std::function<void(const ReportSettings&)> store)
    : ws_(ws), current_(std::move(current)), apply_(std::move(apply)), store_(std::move(store)) {}

void ReportFormatsPanel::open(std::string_view reportName) {
    std::error_code ec;
    fs::create_directories(reportFormatsFolder(ws_), ec);
    visible_ = true;
    refreshList();
    std::string wanted = trim(reportName);
    for (const std::string& name : names_)
        if (!wanted.empty() && equalsNoCase(name, wanted)) {
            name_ = name;
            load(name);
            break;
        }
}

void ReportFormatsPanel::setName(std::string_view name) {
    name_ = firstCharacters(name, kReportFormatNameLimit);
}

void ReportFormatsPanel::choose(int index) {
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    name_ = names_[static_cast<std::size_t>(index)];
    load(name_);
}

bool ReportFormatsPanel::save() {
    ReportSettings settings = current_ ? current_() : ReportSettings{};
    if (store_) store_(settings);
    std::string name = trim(name_);
    if (name.empty()) {
        ws_.dialogs.inform("You must enter some type of name before a Report Format can be saved.");
        return false;
    }
    if (!usableFormatName(name)) {
        ws_.dialogs.inform(kFormatNameRefused);
        return false;
    }
    if (existingFormat(ws_, name)) {
        if (!ws_.dialogs.askYesNo("This name:\n" + name +
                                      "\nAlready exists.  Do you want to use this name anyway and "
                                      "overwrite the current Report Format Settings saved to this "
                                      "name?",
                                  "Name Already Exists", Answer::No)) {
            ws_.dialogs.inform("Try entering a different name.");
            return false;
        }
    }
    if (!writeReportFormat(ws_, name, settings)) {
        ws_.dialogs.inform(kFormatNameRefused);
        return false;
    }
    name_ = name;
    refreshList();
    return true;
}

bool ReportFormatsPanel::remove() {
    std::string name = trim(name_);
    if (name.empty()) return false;
    if (!ws_.dialogs.askYesNo("Do you want to permanently delete " + name + " ?", "Delete Format?",
                              Answer::No))
        return false;
    bool deleted = deleteReportFormat(ws_, name);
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
    ReportSettings settings = current_ ? current_() : ReportSettings{};
    if (!readReportFormat(ws_, name, settings)) {
        ws_.dialogs.inform(kFormatMissing);
        return false;
    }
    if (apply_) apply_(settings);
    return true;
}

} // namespace kvl
