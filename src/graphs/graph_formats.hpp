#pragma once
// Graph settings saved by name: one file per name, without extension, in the folder
// "GraphFormats" of the program folder. And the logic of the graph window's format panel
// ("Save/Open/Edit Current Format").

#include "graphs/graph_settings.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr const char* kGraphFormatsFolder = "GraphFormats";

// What a format keeps: the graph's settings, whether it was in full view and its zoomed scales.
struct GraphFormat {
    bool fullView = true;
    GraphSettings settings;
    double xMaximum = 0, xMinimum = 0, yMaximum = 0, yMinimum = 0;

    bool operator==(const GraphFormat&) const = default;
};

std::filesystem::path graphFormatsFolder(const Workspace& ws);

// The file's bytes: full-view flag, x axis, run/lap, filtering; graph type and the three
// histogram values (one line, the Dyno menu's fourth value, when `dyno`); the flags of positions
// 1..100; x maximum, x minimum, y maximum, y minimum.
std::string graphFormatText(const GraphFormat& format, bool dyno);

// Reads a format's bytes, values brought into range; false when the file is too short or holds a
// value that is not a number (`format` is then unchanged). What the layout does not hold (the
// other layout's values, the lap list, the format name) keeps what `format` held.
bool parseGraphFormat(std::string bytes, bool dyno, GraphFormat& format);

// The names of the saved formats, sorted without regard to case.
std::vector<std::string> listGraphFormats(const Workspace& ws);

// The saved format of that name (any letter case), read as parseGraphFormat reads it; false when
// the name is unusable, there is no such file or it is damaged.
bool readGraphFormat(const Workspace& ws, std::string_view name, GraphFormat& format);
bool writeGraphFormat(const Workspace& ws, std::string_view name, const GraphFormat& format);
bool deleteGraphFormat(const Workspace& ws, std::string_view name);

// The format panel: a file list, a name field, three check boxes ("keep the current x scales",
// "keep the current y scales", "use the format's full view or zoom") and "OK", "Delete",
// "Close", "Save".
class GraphFormatsPanel {
  public:
    // `current` gives the graph as it is now; `apply` takes the graph a loaded format makes, with
    // the scales the check boxes kept, and rebuilds it; `saved` hears the name a save used.
    GraphFormatsPanel(Workspace& ws, std::function<GraphFormat()> current,
                      std::function<void(const GraphFormat&)> apply,
                      std::function<void(const std::string&)> saved = {});

    // Makes the folder when missing, shows the panel, lists the folder and selects the current
    // format name (any letter case).
    void open();
    bool visible() const { return visible_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::string& name() const { return name_; }
    void setName(std::string_view name);

    bool keepX() const { return keepX_; }
    bool keepY() const { return keepY_; }
    bool useSavedView() const { return useSavedView_; }
    bool xEnabled() const { return xEnabled_; }
    bool yEnabled() const { return yEnabled_; }
    void setKeepX(bool on);
    void setKeepY(bool on);
    void setUseSavedView(bool on);
    // The line under the check boxes.
    const std::string& status() const { return status_; }
    static constexpr const char* kCurrentAutoScaled =
        "Current Graph Format is Auto-Scaled, saved scales will have no effect";
    static constexpr const char* kPickedAutoScaled = "Picked Graph Format is Auto-Scaled";
    static constexpr const char* kPickScales =
        "Pick which Axes Scales to keep from check boxes above";
    static constexpr const char* kXAxesDiffer = "X Axis Data Types don't match";

    // Clicking a name of the list: it becomes the name and the status tells what it would do.
    void choose(int index);
    // "OK": loads the named format into the graph; true when it was applied.
    bool ok();
    // "Save": true when the file was written.
    bool save();
    // "Delete": true when the file was deleted.
    bool remove();
    void close() { visible_ = false; }

  private:
    GraphFormat now() const;
    bool dyno() const;
    void refreshList();
    // Reads the named file over `format`, telling the user when it is missing or damaged.
    bool load(const std::string& name, GraphFormat& format);
    // The status and the enabled check boxes for the picked file against the graph as it is.
    void judgePicked();

    Workspace& ws_;
    std::function<GraphFormat()> current_;
    std::function<void(const GraphFormat&)> apply_;
    std::function<void(const std::string&)> saved_;
    bool visible_ = false;
    std::vector<std::string> names_;
    std::string name_;
    bool keepX_ = false, keepY_ = false, useSavedView_ = false;
    bool xEnabled_ = false, yEnabled_ = false;
    std::string status_;
    std::optional<GraphFormat> picked_;
};

} // namespace kvl
