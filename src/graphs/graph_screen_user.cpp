// The Graph Screen with what the user sets over its own choices: scales typed in the scale screen,
// the user's curve colours, edited titles and the printed comments.

#include "graphs/graph_screen.hpp"

#include "base/text.hpp"
#include "graphs/graph_colours_screen.hpp"
#include "library/workspace.hpp"

namespace kvl {
namespace {

// A typed range this small a part of the data's range shows next to nothing of it.
constexpr double kSmallestUserPart = 0.045;

} // namespace

GraphScalesScreen GraphScreen::scalesScreen() {
    const bool dyno = ws_.appType == ApplicationType::Dyno;
    return GraphScalesScreen(ws_, view_.scales, scaleGroup(drawnSettings().xAxis, dyno), dyno);
}

// Turns the cursors off before redrawing, so the graph comes back with whatever ranges the scale
// screen left in view_.scales and no cursor from before.
void GraphScreen::scalesClosed() {
    cursorsOff();
    redraw();
}

// Gives no group while user scales are off or a section is being kept, so callers draw with their
// own scales; otherwise it picks the group the same way scalesScreen does.
std::optional<int> GraphScreen::userScaleGroup() const {
    if (!view_.scales.userScales || sectionKeeping()) return std::nullopt;
    return scaleGroup(drawnSettings().xAxis, ws_.appType == ApplicationType::Dyno);
}

AxisScale GraphScreen::userScale(ChartAxis axis, int group) {
    // Each group holds four items (x maximum, x minimum, y maximum, y minimum); for group 1 on the
    // Y axis, first = 1 * 4 + 2 = 6, so items[6] is the high end and items[7] the low end.
    const auto first = static_cast<std::size_t>(group * 4 + (axis == ChartAxis::X ? 0 : 2));
    const double high = view_.scales.items[first], low = view_.scales.items[first + 1];
    const double dataRange =
        axis == ChartAxis::X ? data_.xMaximum - data_.xMinimum : data_.yMaximum - data_.yMinimum;
    // Both ends are overwritten after chooseAxisScale, so the graph uses exactly the typed range
    // whatever ends that call picked.
    AxisScale scale = chooseAxisScale(low, high);
    scale.maximum = high;
    scale.minimum = low;
    // The typed range is kept only if it is usable and wider than 4.5% of the data's range; with
    // data from 0 to 10000, a typed range of 2000 to 2400 gives 400 <= 450, so the user is told
    // and the full scale is used.
    if (usableScale(scale) && !(high - low <= dataRange * kSmallestUserPart)) return scale;
    const std::string name = axis == ChartAxis::X ? "X" : "Y";
    ws_.dialogs.inform("Your " + name +
                       " axis settings for this graph scales are too small for this data.  The "
                       "graph will be displayed with the full " +
                       name + " axis scales.");
    return fullScale(axis);
}

// Curve numbers given to curveColour start at 1, so curve 0 takes colour slot 1; the user's table
// is passed only when the preferences hold one for the current background.
int GraphScreen::colourOf(int curve) const {
    const std::optional<CurveColourTable> user = userCurveColours(ws_.preferences, view_.back);
    return curveColour(curve + 1, view_.back, user ? &*user : nullptr);
}

// --- titles

StandardTitles GraphScreen::standardTitles() const {
    StandardTitles standard;
    standard.title = data_.yTitle;
    for (const GraphOverlay& overlay : data_.overlays) {
        standard.overlays.push_back(overlay.label);
        std::vector<std::string>& curves = standard.curves.emplace_back();
        for (const GraphCurve& curve : overlay.curves)
            curves.push_back(curveLabel(curve, view_.multipliers));
    }
    return standard;
}

std::string GraphScreen::graphTitle() const {
    const EditedTitles& titles = view_.titles;
    return titles.on && !titles.title.empty() ? titles.title : data_.yTitle;
}

std::string GraphScreen::overlayTitle(int overlay) const {
    const EditedTitles& titles = view_.titles;
    const auto k = static_cast<std::size_t>(overlay);
    if (titles.on && k < titles.overlayLabels.size() && !titles.overlayLabels[k].empty())
        return titles.overlayLabels[k];
    return toLower(data_.overlays[k].label);
}

std::string GraphScreen::curveTitle(int overlay, int type, bool withMultiplier) const {
    const EditedTitles& titles = view_.titles;
    const auto k = static_cast<std::size_t>(overlay);
    const auto j = static_cast<std::size_t>(type);
    if (titles.on && k < titles.curveLabels.size() && j < titles.curveLabels[k].size() &&
        !titles.curveLabels[k][j].empty())
        return titles.curveLabels[k][j];
    return curveLabel(data_.overlays[k].curves[j], withMultiplier);
}

GraphTitlesScreen GraphScreen::titlesScreen(std::function<void()> beep) {
    return GraphTitlesScreen(view_.titles, standardTitles(), std::move(beep));
}

// --- printed comments

GraphCommentsScreen GraphScreen::commentsScreen() {
    std::vector<std::string> labels, comments;
    for (const GraphOverlay& overlay : data_.overlays) {
        labels.push_back(overlay.label);
        comments.push_back(overlay.comments);
    }
    return GraphCommentsScreen(ws_, view_.printed, view_.titles, std::move(labels), comments);
}

} // namespace kvl
