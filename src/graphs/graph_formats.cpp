/*
 * Writes and reads named graph formats as one value per line, and drives the panel that saves,
 * loads and deletes them. graphFormatText and parseGraphFormat must agree on the order of values,
 * which differs between the Dyno layout and the other by the graph-type block. The panel asks
 * `current_` for the graph as it is whenever it needs it and keeps the last format it read in
 * picked_. judgePicked compares picked_ with the graph to set the status line and the enabled
 * scale check boxes, which ok() then uses to decide which scales come from the file.
 */
#include "graphs/graph_formats.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "graphs/named_formats.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <system_error>

namespace kvl {
namespace {

// Every value of the file must be a number: a line of anything else means the file is not a
// graph format, and guessing at it would rebuild the graph from nonsense.
class StrictReader {
  public:
    explicit StrictReader(std::string bytes) : in_(std::move(bytes)) {}

    // Fails at the end of the bytes or on a line that is not all number, so a short or damaged
    // file stops the whole parse.
    bool number(double& value) {
        std::string line;
        if (!in_.next(line) || !isNumberText(line)) return false;
        value = numberAtStart(line);
        return true;
    }

    bool whole(int& value) {
        double number = 0;
        if (!this->number(number)) return false;
        // The value is clamped to the 16-bit range before the cast, which also truncates toward
        // zero: 40000 reads as 32767, and 2.7 as 2.
        value = static_cast<int>(std::clamp(number, -32768.0, 32767.0));
        return true;
    }

  private:
    LineReader in_;
};

} // namespace

std::filesystem::path graphFormatsFolder(const Workspace& ws) {
    return ws.programFile(kGraphFormatsFolder);
}

std::string graphFormatText(const GraphFormat& format, bool dyno) {
    const GraphSettings& s = format.settings;
    LineWriter out;
    out.number(format.fullView ? 1 : 0);
    out.number(static_cast<int>(s.xAxis));
    out.number(s.runOrLap);
    out.number(s.filtering);
    if (dyno) {
        out.number(s.dynoChoice);
    } else {
        for (int value : {s.graphType, s.histogramIncrement, s.histogramStart, s.histogramEnd})
            out.number(value);
    }
    // Flags are written as 0 or 1, whatever non-zero value they held.
    for (int flag : s.selected)
        out.number(flag != 0 ? 1 : 0);
    for (double scale : {format.xMaximum, format.xMinimum, format.yMaximum, format.yMinimum})
        out.line(plainNumber(scale));
    return out.bytes();
}

bool parseGraphFormat(std::string bytes, bool dyno, GraphFormat& format) {
    StrictReader in(std::move(bytes));
    // Values are read into a copy, so a failed parse leaves `format` as it was, and fields the
    // layout does not hold keep the caller's values.
    GraphFormat read = format;
    GraphSettings& s = read.settings;
    int fullView = 0, xAxis = 0;
    bool ok =
        in.whole(fullView) && in.whole(xAxis) && in.whole(s.runOrLap) && in.whole(s.filtering);
    if (dyno)
        ok = ok && in.whole(s.dynoChoice);
    else
        ok = ok && in.whole(s.graphType) && in.whole(s.histogramIncrement) &&
             in.whole(s.histogramStart) && in.whole(s.histogramEnd);
    for (int& flag : s.selected)
        ok = ok && in.whole(flag);
    ok = ok && in.number(read.xMaximum) && in.number(read.xMinimum) && in.number(read.yMaximum) &&
         in.number(read.yMinimum);
    if (!ok) return false;
    read.fullView = fullView != 0;
    s.xAxis = static_cast<XAxis>(xAxis);
    // Brings the read values into range, since the file may hold any number.
    normalise(s);
    format = std::move(read);
    return true;
}

std::vector<std::string> listGraphFormats(const Workspace& ws) {
    return listFormatFiles(graphFormatsFolder(ws));
}

bool readGraphFormat(const Workspace& ws, std::string_view name, GraphFormat& format) {
    std::string bytes;
    return readFormatFile(graphFormatsFolder(ws), name, bytes) &&
           parseGraphFormat(std::move(bytes), ws.appType == ApplicationType::Dyno, format);
}

bool writeGraphFormat(const Workspace& ws, std::string_view name, const GraphFormat& format) {
    return writeFormatFile(graphFormatsFolder(ws), name,
                           graphFormatText(format, ws.appType == ApplicationType::Dyno));
}

bool deleteGraphFormat(const Workspace& ws, std::string_view name) {
    return deleteFormatFile(graphFormatsFolder(ws), name);
}

GraphFormatsPanel::GraphFormatsPanel(Workspace& ws, std::function<GraphFormat()> current,
                                     std::function<void(const GraphFormat&)> apply,
                                     std::function<void(const std::string&)> saved)
    : ws_(ws), current_(std::move(current)), apply_(std::move(apply)), saved_(std::move(saved)) {}

void GraphFormatsPanel::open() {
    std::error_code ec;
    // A failure to create the folder is ignored through `ec`; the list then comes out empty.
    std::filesystem::create_directories(graphFormatsFolder(ws_), ec);
    visible_ = true;
    refreshList();
    picked_.reset();
    status_.clear();
    xEnabled_ = yEnabled_ = false;
    GraphFormat graph = now();
    std::string wanted = trim(graph.settings.formatName);
    // An empty or blank format name matches nothing, so no name is preselected.
    for (const std::string& name : names_)
        if (!wanted.empty() && equalsNoCase(name, wanted)) {
            name_ = name;
            // Preselecting is not a click: a damaged file is told about when it is picked.
            if (readGraphFormat(ws_, name, graph)) {
                picked_ = graph;
                judgePicked();
            }
            break;
        }
}

void GraphFormatsPanel::setName(std::string_view name) {
    name_ = formatNameField(name);
}

void GraphFormatsPanel::setKeepX(bool on) {
    keepX_ = on;
}

void GraphFormatsPanel::setKeepY(bool on) {
    keepY_ = on;
}

void GraphFormatsPanel::setUseSavedView(bool on) {
    useSavedView_ = on;
    if (picked_) judgePicked();
}

void GraphFormatsPanel::choose(int index) {
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    name_ = names_[static_cast<std::size_t>(index)];
    GraphFormat file = now();
    // load tells the user why a file cannot be used; the panel then shows no status and both scale
    // boxes are disabled.
    if (load(name_, file)) {
        picked_ = file;
        judgePicked();
    } else {
        picked_.reset();
        status_.clear();
        xEnabled_ = yEnabled_ = false;
    }
}

bool GraphFormatsPanel::ok() {
    std::string name = trim(name_);
    if (name.empty()) return false;
    GraphFormat graph = now();
    GraphFormat file = graph;
    // The file is read again at OK, so a name typed into the field is honoured, and a file changed
    // since it was picked is used as it now is.
    if (!load(name, file)) return false;
    picked_ = file;
    judgePicked();

    GraphFormat result = file;
    result.settings.formatName = name;
    // With the current graph in full view and the format's own view not wanted, the result stays
    // automatically scaled.
    if (graph.fullView && !useSavedView_) result.fullView = true;
    // A file's scales are used only when their box is enabled and not ticked. Example: picked file
    // zoomed, graph zoomed, same x axis, keepY off and keepX on: the y scales come from the file
    // and the x scales from the graph.
    if (keepY_ || !yEnabled_) {
        result.yMaximum = graph.yMaximum;
        result.yMinimum = graph.yMinimum;
    }
    if (keepX_ || !xEnabled_) {
        result.xMaximum = graph.xMaximum;
        result.xMinimum = graph.xMinimum;
    }
    // The kept x scales belong to another quantity then; only automatic scales make sense.
    if (file.settings.xAxis != graph.settings.xAxis) result.fullView = true;
    if (apply_) apply_(result);
    visible_ = false;
    return true;
}

bool GraphFormatsPanel::save() {
    // The name actually used comes back from saveNamedFormat and replaces the field; with nothing
    // back, no file was written.
    auto saved = saveNamedFormat(ws_.dialogs, graphFormatsFolder(ws_), name_, "Graph",
                                 graphFormatText(now(), dyno()));
    if (!saved) return false;
    name_ = *saved;
    refreshList();
    if (saved_) saved_(name_);
    return true;
}

bool GraphFormatsPanel::remove() {
    std::string name = trim(name_);
    if (name.empty() || !confirmFormatDelete(ws_.dialogs, name)) return false;
    // The name, the picked file and the list are reset even when deletion fails, so the list shows
    // the folder as it now is.
    bool deleted = deleteGraphFormat(ws_, name);
    name_.clear();
    picked_.reset();
    refreshList();
    return deleted;
}

GraphFormat GraphFormatsPanel::now() const {
    return current_ ? current_() : GraphFormat{};
}

bool GraphFormatsPanel::dyno() const {
    return ws_.appType == ApplicationType::Dyno;
}

void GraphFormatsPanel::refreshList() {
    names_ = listGraphFormats(ws_);
}

bool GraphFormatsPanel::load(const std::string& name, GraphFormat& format) {
    // The file is looked up first, so a missing file gets kFormatMissing rather than the
    // damaged-file message.
    if (!findFormatFile(graphFormatsFolder(ws_), name)) {
        ws_.dialogs.inform(kFormatMissing);
        return false;
    }
    if (!readGraphFormat(ws_, name, format)) {
        ws_.dialogs.inform("The Graph Format " + name +
                           " can not be used: its file is damaged.  Save it again, or delete it.");
        return false;
    }
    return true;
}

// Requires picked_ to hold a format; every caller has set it or checked it first.
void GraphFormatsPanel::judgePicked() {
    GraphFormat graph = now();
    xEnabled_ = yEnabled_ = false;
    // The order of the checks decides. A current full view that will be kept wins over the picked
    // file's full view. Only with both zoomed are the scales offered, and x only when both share
    // the same x axis.
    if (graph.fullView && !useSavedView_) {
        status_ = kCurrentAutoScaled;
    } else if (picked_->fullView) {
        status_ = kPickedAutoScaled;
    } else {
        yEnabled_ = true;
        xEnabled_ = picked_->settings.xAxis == graph.settings.xAxis;
        status_ = xEnabled_ ? kPickScales : kXAxesDiffer;
    }
}

} // namespace kvl
