#pragma once
// "Graph Scales": fixed axis ranges for the graph, one group of four per x-axis basis, their
// checks, and settings saved by name in the "Scales" folder.

#include "calc/x_axis.hpp"
#include "graphs/graph_user_settings.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr int kScaleGroups = 3;
inline constexpr const char* kScalesFolder = "Scales";

struct ScaleItem {
    const char* label;
    double lower;
    double upper;
};

// Item k of the settings: its label and bounds.
const std::array<ScaleItem, kScaleItems>& scaleItems();

// The group (0 RPM, 1 time, 2 distance) whose scales a graph against `axis` uses; none for the
// dyno's speed axes, which have no group.
std::optional<int> scaleGroup(XAxis axis, bool dyno);

enum class ScaleMode { Automatic, User };
enum class SavedListUse { None, Use, Delete };

class GraphScalesScreen {
  public:
    static constexpr const char* kTitle = "Graph Scales";
    static constexpr std::array<const char*, kScaleGroups> kGroupCaptions{"RPM Data", "Time Data",
                                                                          "Distance Data"};
    static constexpr const char* kAutomaticCaption = "AutoScaling ON (computer picks scales)";
    static constexpr const char* kUserCaption = "AutoScaling OFF (use specs given above)";
    static constexpr const char* kCloseListCaption = "Close Saved List";

    // Opening clears the user-scale flag (user mode stays chosen when it was set) and raises each
    // group's maximum that is too close to its minimum.
    GraphScalesScreen(Workspace& ws, ScaleSettings& scales, std::optional<int> group, bool dyno);

    const std::string& text(int item) const { return texts_.at(static_cast<std::size_t>(item)); }
    void setText(int item, std::string text);
    // The field check; false when the user was warned and the focus goes back to the field.
    bool leaveField(int item);

    ScaleMode mode() const { return mode_; }
    void setMode(ScaleMode mode) { mode_ = mode; }
    bool groupEnabled(int group) const;
    bool showsDistance() const { return !dyno_; }

    // OK: in user mode the ranges of the graph's group are checked and, when they pass, the
    // user scales are in force. True when the screen closes; the twelve values are then stored.
    bool ok();

    // --- saved settings
    void save();
    void openSavedList(SavedListUse use);
    void closeSavedList() { listUse_ = SavedListUse::None; }
    SavedListUse savedListUse() const { return listUse_; }
    std::vector<std::string> savedNames() const;
    // A click on a saved name: asks, then loads the settings into the fields or deletes the file.
    void clickSaved(const std::string& name);

  private:
    bool rangesPass();
    void store();

    Workspace& ws_;
    ScaleSettings& scales_;
    std::optional<int> group_;
    bool dyno_;
    ScaleMode mode_;
    std::array<std::string, kScaleItems> texts_;
    SavedListUse listUse_ = SavedListUse::None;
};

} // namespace kvl
