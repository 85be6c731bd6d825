/*
 * Backs the screen that chooses what is printed with a graph, and edits a title and a comment for
 * each overlay. The constructor caps the overlays at kMaximumOverlays, sizes the shared titles and
 * overlay comments to match, and switches the data table off. Overlay 0's comment is the current
 * test's own text in the workspace; the others live in printed_.overlayComments at index overlay -
 * 1. Every edit writes straight into the shared objects, so ok() only asks the workspace to save
 * the program settings.
 */
#include "graphs/graph_comments_screen.hpp"

#include "base/text.hpp"
#include "graphs/graph_titles_screen.hpp"
#include "library/info_tips.hpp"
#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {
namespace {

constexpr const char* kIntroComment =
    "The Test Comment is printed with the graph when 'Test Comments' is ticked.  The comment of "
    "the first data set is the current test's own comment: changing it here changes the comment "
    "shown on the Main Screen.";

} // namespace

GraphCommentsScreen::GraphCommentsScreen(Workspace& ws, PrintedGraphOptions& printed,
                                         EditedTitles& titles, std::vector<std::string> labels,
                                         const std::vector<std::string>& comments)
    : ws_(ws), printed_(printed), titles_(titles), labels_(std::move(labels)) {
    if (labels_.size() > static_cast<std::size_t>(kMaximumOverlays))
        labels_.resize(static_cast<std::size_t>(kMaximumOverlays));
    printed_.dataTable = false;
    // The titles are grown but never shrunk, so titles typed for more overlays survive, and
    // titleText and setTitleText can index any chosen overlay.
    titles_.overlayLabels.resize(std::max(titles_.overlayLabels.size(), labels_.size()));
    // Other tests' comments start from their own when the graph's overlays are new.
    const std::size_t others = labels_.empty() ? 0 : labels_.size() - 1;
    // Comments already edited are kept while the overlay count matches. Otherwise each is seeded
    // from `comments`, shifted by one because comments[0] is the current test's. With 3 labels and
    // 2 comments, overlay comment 0 gets comments[1] and comment 1 stays empty.
    if (printed_.overlayComments.size() != others) {
        printed_.overlayComments.assign(others, std::string());
        for (std::size_t k = 0; k < others && k + 1 < comments.size(); ++k)
            printed_.overlayComments[k] = comments[k + 1];
    }
}

std::string GraphCommentsScreen::caption() const {
    return signedText(overlayCount()) + " Graph Data Sets  ";
}

void GraphCommentsScreen::chooseOverlay(int overlay) {
    if (overlay >= 0 && overlay < overlayCount()) overlay_ = overlay;
}

bool GraphCommentsScreen::altTitles() const {
    return titles_.on;
}

void GraphCommentsScreen::setAltTitles(bool on) {
    titles_.on = on;
}

std::string GraphCommentsScreen::titleText() const {
    if (overlayCount() == 0) return {};
    const auto k = static_cast<std::size_t>(overlay_);
    // An empty alternative title falls back to the standard label.
    if (altTitles() && !titles_.overlayLabels[k].empty()) return titles_.overlayLabels[k];
    return toLower(labels_[k]);
}

void GraphCommentsScreen::setTitleText(const std::string& text) {
    if (!titleEditable() || overlayCount() == 0) return;
    titles_.overlayLabels[static_cast<std::size_t>(overlay_)] = clipChars(text, kLabelLimit);
}

void GraphCommentsScreen::clickTitle() {
    if (!titleEditable()) ws_.dialogs.inform(kStandardTitlesFixed);
}

std::string GraphCommentsScreen::comment() const {
    // Overlay 0 reads and writes the workspace's current test, so an edit here also shows wherever
    // that test's comment is shown.
    if (overlay_ == 0) return ws_.current.texts.testComments;
    const auto k = static_cast<std::size_t>(overlay_ - 1);
    return k < printed_.overlayComments.size() ? printed_.overlayComments[k] : std::string();
}

void GraphCommentsScreen::setComment(const std::string& text) {
    if (!editable(PrintedItem::TestComments) || overlayCount() == 0) return;
    // introduced_ keeps the tip to the first edit made through this screen object.
    if (!introduced_) {
        introduced_ = true;
        showInfoTip(ws_, message_flag::GraphComments, InfoTipText{kIntroComment, kTitle});
    }
    // substr counts bytes, so a text of kTestCommentsLimit bytes or fewer passes unchanged.
    const std::string clipped = text.substr(0, kTestCommentsLimit);
    if (overlay_ > 0) {
        printed_.overlayComments[static_cast<std::size_t>(overlay_ - 1)] = clipped;
        return;
    }
    TestRecord& test = ws_.current;
    // Re-entering the same text leaves testChanged alone, so the test is marked changed only by a
    // real edit.
    if (clipped == test.texts.testComments) return;
    test.texts.testComments = clipped;
    test.testChanged = true;
}

void GraphCommentsScreen::setGraphComment(const std::string& text) {
    if (editable(PrintedItem::GraphComment)) printed_.graphCommentText = text;
}

bool GraphCommentsScreen::included(PrintedItem item) const {
    switch (item) {
    case PrintedItem::TestSummaries:
        return printed_.testSummaries;
    case PrintedItem::TestComments:
        return printed_.testComments;
    case PrintedItem::GraphComment:
        return printed_.graphComment;
    }
    return false;
}

void GraphCommentsScreen::setIncluded(PrintedItem item, bool on) {
    switch (item) {
    case PrintedItem::TestSummaries:
        printed_.testSummaries = on;
        break;
    case PrintedItem::TestComments:
        printed_.testComments = on;
        break;
    case PrintedItem::GraphComment:
        printed_.graphComment = on;
        break;
    }
}

int GraphCommentsScreen::textColour(PrintedItem item) const {
    if (included(item)) return kNormalColour;
    // The summary has no text of its own, only the note.
    return item == PrintedItem::TestSummaries ? kGreyLabel : kGreyText;
}

int GraphCommentsScreen::labelColour(PrintedItem item) const {
    return included(item) ? kNormalColour : kGreyLabel;
}

void GraphCommentsScreen::ok() {
    // The save callback may be unset; OK then does nothing beyond what the edits have already
    // written.
    if (ws_.saveProgramSettings) ws_.saveProgramSettings();
}

} // namespace kvl
