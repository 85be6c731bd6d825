#pragma once
// Report settings saved by name: one file per name, without extension, in the folder
// "ReportFormats" of the program folder (eleven input values, then a hundred selection flags).
// And the logic of the "Saved Report Settings" panel of the report menu.

#include "graphs/named_formats.hpp"
#include "graphs/report_settings.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr const char* kReportFormatsFolder = "ReportFormats";

std::filesystem::path reportFormatsFolder(const Workspace& ws);

// The file's bytes: eleven lines of values, then the flags of positions 1..100.
std::string reportFormatText(const ReportSettings& settings);

// Reads a format's bytes into `settings`; a file that ends early leaves the rest as they were.
void parseReportFormat(std::string bytes, ReportSettings& settings);

// The names of the saved formats, sorted without regard to case.
std::vector<std::string> listReportFormats(const Workspace& ws);

// The saved format of that name (any letter case); false when the name is unusable or there is
// no such file.
bool readReportFormat(const Workspace& ws, std::string_view name, ReportSettings& settings);

// Writes the format through a temporary file; false when the name is unusable or the file
// could not be written (an old file of that name then stays as it was).
bool writeReportFormat(const Workspace& ws, std::string_view name, const ReportSettings& settings);

// Deletes the format; false when the name is unusable or nothing was deleted.
bool deleteReportFormat(const Workspace& ws, std::string_view name);

// The panel "Saved Report Settings": a file list, a name field and "OK", "Delete", "Close",
// "Save". It reads the menu's values through `current`, stores them as the report settings through
// `store` before saving, and puts a loaded format into the menu through `apply`.
class ReportFormatsPanel {
  public:
    ReportFormatsPanel(Workspace& ws, std::function<ReportSettings()> current,
                       std::function<void(const ReportSettings&)> apply,
                       std::function<void(const ReportSettings&)> store = {});

    // "Open/Edit/Save These Settings": makes the folder when missing, shows the panel, lists the
    // folder and loads the format named like `reportName` (any letter case), when there is one.
    void open(std::string_view reportName);

    bool visible() const { return visible_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::string& name() const { return name_; }
    // The name field, cut to 40 characters.
    void setName(std::string_view name);

    // Clicking a name of the list: it becomes the name and is loaded into the menu.
    void choose(int index);
    // "Save": true when the file was written.
    bool save();
    // "Delete": true when the file was deleted.
    bool remove();
    // "OK": loads the named format (when a name is given) and hides the panel.
    void ok();
    // "Close".
    void close() { visible_ = false; }

  private:
    void refreshList();
    bool load(const std::string& name);

    Workspace& ws_;
    std::function<ReportSettings()> current_;
    std::function<void(const ReportSettings&)> apply_;
    std::function<void(const ReportSettings&)> store_;
    bool visible_ = false;
    std::vector<std::string> names_;
    std::string name_;
};

} // namespace kvl
