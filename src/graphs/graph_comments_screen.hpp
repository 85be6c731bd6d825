#pragma once
// "Printed Graph Comments": what is printed with a graph (test summaries, test comments, the graph
// comment), a comment per overlay and the overlays' titles.

#include "graphs/graph_user_settings.hpp"

#include <string>
#include <vector>

namespace kvl {

struct Workspace;

enum class PrintedItem { TestSummaries, TestComments, GraphComment };

class GraphCommentsScreen {
  public:
    static constexpr const char* kTitle = "Printed Graph Comments";
    static constexpr const char* kSummaryNote =
        "Test Summaries are created by the program and include valve and port sizes, test times "
        "and dates, etc.  They can not be changed by the user.";
    static constexpr const char* kStandardTitlesFixed =
        "Standard Titles can not be changed.  Choose 'Alt Titles' to change these titles.";
    static constexpr int kMaximumOverlays = 15;
    static constexpr int kNormalColour = 0, kGreyText = 7, kGreyLabel = 8;

    // `labels` and `comments` are the graph's overlays' standard labels and test comments; the
    // first overlay's comment is the current test's own. The data table is switched off.
    GraphCommentsScreen(Workspace& ws, PrintedGraphOptions& printed, EditedTitles& titles,
                        std::vector<std::string> labels, const std::vector<std::string>& comments);

    // The frame's caption, such as " 3 Graph Data Sets  ".
    std::string caption() const;
    int overlayCount() const { return static_cast<int>(labels_.size()); }
    int overlay() const { return overlay_; }
    void chooseOverlay(int overlay);

    bool altTitles() const;
    void setAltTitles(bool on);
    // The chosen overlay's title: its new label under "Alt. Titles" (the standard one in lower
    // case while it has none), else the standard one in lower case.
    std::string titleText() const;
    bool titleEditable() const { return altTitles(); }
    void setTitleText(const std::string& text);
    // A click on the title: under "Std Titles" the user is told why it cannot be changed.
    void clickTitle();

    std::string comment() const;
    // The first edit ever shows an introduction.
    void setComment(const std::string& text);
    const std::string& graphComment() const { return printed_.graphCommentText; }
    void setGraphComment(const std::string& text);

    bool included(PrintedItem item) const;
    void setIncluded(PrintedItem item, bool on);
    // An item switched off is greyed and cannot be edited: palette colours of its text and label.
    bool editable(PrintedItem item) const { return included(item); }
    int textColour(PrintedItem item) const;
    int labelColour(PrintedItem item) const;

    // OK: the switches are kept in the program configuration.
    void ok();

  private:
    Workspace& ws_;
    PrintedGraphOptions& printed_;
    EditedTitles& titles_;
    std::vector<std::string> labels_;
    int overlay_ = 0;
    bool introduced_ = false;
};

} // namespace kvl
