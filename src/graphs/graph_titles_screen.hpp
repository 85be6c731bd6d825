#pragma once
// "Edit Graph Title and Legend": new texts for the graph title, the overlay labels and the curve
// labels, beside the standard texts the Graph Screen builds.

#include "graphs/graph_user_settings.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kvl {

// The texts the Graph Screen builds by itself.
struct StandardTitles {
    std::string title;
    std::vector<std::string> overlays;
    std::vector<std::vector<std::string>> curves; // [overlay][data type]
};

inline constexpr std::size_t kTitleLimit = 40;
inline constexpr std::size_t kLabelLimit = 22;

class GraphTitlesScreen {
  public:
    static constexpr const char* kTitle = "Edit Graph Title and Legend";
    static constexpr const char* kStandardCaption = "Std Name Being Replaced";
    static constexpr const char* kNewCaption = "New Name to be Editted";

    // The new texts take the shape of the standard ones; the first line is chosen.
    GraphTitlesScreen(EditedTitles& titles, StandardTitles standard, std::function<void()> beep);

    // One line per item, for a fixed-pitch font: tag, standard text, new text.
    std::vector<std::string> lines() const;
    int current() const { return current_; }
    void choose(int line);

    std::string standardText() const;
    const std::string& newText() const;
    std::size_t limit() const { return current_ == 0 ? kTitleLimit : kLabelLimit; }
    // The edit field's text, cut to the limit, stored at once.
    void setNewText(const std::string& text);
    // Enter and the down arrow; the up arrow. A beep at either end.
    void next();
    void previous();

    void copyAllStandard();
    void blankAll();
    void copyStandard();
    void blankNew();
    // The buttons that close the screen.
    void useStandard() { titles_.on = false; }
    void useNew() { titles_.on = true; }
    void cancel() { titles_ = opened_; }

  private:
    struct Slot {
        int overlay; // -1: the graph title
        int type;    // -1: the overlay label
    };
    std::string& newTextAt(const Slot& slot);
    const std::string& newTextAt(const Slot& slot) const;
    const std::string& standardAt(const Slot& slot) const;
    void step(int direction);

    EditedTitles& titles_;
    EditedTitles opened_;
    StandardTitles standard_;
    std::function<void()> beep_;
    std::vector<Slot> slots_;
    int current_ = 0;
};

} // namespace kvl
