#pragma once
// The Calculation Menu in its graph and report modes: what the user wants graphed or reported,
// with the menu's captions, enabling, live summary, checks and messages. A view binds its
// widgets to the state getters and calls the actions; what lies beyond the menu (the graph
// window, the calculations, the report builder, the track map's segments) comes in as hooks.

#include "graphs/calc_menu.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/plot_types.hpp"
#include "graphs/report_formats.hpp"
#include "graphs/report_settings.hpp"
#include "graphs/report_types.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

enum class CalcMenuMode { Graph, Report };

inline constexpr int kListedPlotPositions = 59;
inline constexpr int kLapPickerLimit = 5;

// One input of the menu as shown.
struct CalcMenuField {
    std::string caption;
    bool choiceList = false;
    std::vector<std::string> choices;
    int index = 0;    // the chosen entry of a choice list
    std::string text; // a number field's text
    double upperLimit = 0, lowerLimit = 0;
    bool enabled = true;
};

// One line of the data-type selection list.
struct SelectionRow {
    int position = 0; // plot-type position
    std::string text;
};

// What the report builder is handed.
struct ReportRequest {
    ReportSettings settings;
    std::string reportName; // the chosen report type's text
    std::optional<ReportTypeRecord> record;
};

struct CalcMenuHooks {
    // Graph mode: the graph window builds and draws the graph from the stored settings;
    // `fullView` when the x axis changed.
    std::function<void(bool fullView)> openGraph;
    // Report mode: computes the output table; the number of data columns prepared, or nothing
    // when the computation was abandoned.
    std::function<std::optional<int>(const ReportRequest&)> computeReport;
    // Hides the main screen's graph pictures and hands the table to the report builder.
    std::function<void(const ReportRequest& request, int columns)> openReport;
    // Lap-based segment reports: the number of segments the test holds, and the automatic
    // assignment from the track data of a run/lap entry, storing them in the test and returning
    // how many were assigned.
    std::function<int()> segmentCount;
    std::function<int(int runOrLap)> assignSegments;
    // The hourglass while a report is computed.
    std::function<void(bool on)> busy;
};

class CalcMenuScreen {
  public:
    // Reads the mode's menu definition and plot types and restores the settings. The settings
    // are written back only by a successful Make Graph or Make Report (and, for the report
    // settings, by saving a report format).
    CalcMenuScreen(Workspace& ws, CalcMenuMode mode, GraphSettings& graph, ReportSettings& report,
                   CalcMenuHooks hooks = {});
    // The saved-formats panel calls back into this object.
    CalcMenuScreen(const CalcMenuScreen&) = delete;
    CalcMenuScreen& operator=(const CalcMenuScreen&) = delete;

    // --- state
    CalcMenuMode mode() const { return mode_; }
    const CalcMenuDefinition& definition() const { return definition_; }
    const std::string& caption() const { return definition_.caption; }
    std::string actionCaption() const;
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // Input n, counted from 1; null when the menu has no such input.
    const CalcMenuField* field(int n) const;
    const PlotTypeTable& plotTypes() const { return table_; }
    const std::vector<SelectionRow>& rows() const { return rows_; }
    bool isSelected(int position) const { return isFlagged(selected_, position); }
    bool listEnabled() const { return listEnabled_; }
    // The explanation box: the data types selected (and, for reports, the increment note).
    const std::string& summary() const { return summary_; }
    // The report mode's note about comparison reports; empty in graph mode.
    std::string note() const;
    bool showsPickButton() const;
    // The input holding the run/lap list.
    int runInput() const;
    bool showsFormatsButton() const { return mode_ == CalcMenuMode::Report; }
    bool closed() const { return closed_; }

    // --- actions
    void choose(int input, int index);
    void setText(int input, std::string text);
    // A number field loses focus: its text becomes the number read from it, with a warning when
    // it is outside the field's limits.
    void leaveField(int input);
    void setSelected(int position, bool on);
    // The "Pick" button of the lap-based graph menu.
    void pickLaps();
    // The main screen's "Histograms": an ordinary graph type gives way to the first histogram
    // type; a histogram already chosen stays.
    void preferHistogram();
    // True when the menu closed and handed over.
    bool makeGraph();
    bool makeReport();
    void cancel() { closed_ = true; }

    // "Open/Edit/Save These Settings" and its panel.
    void openFormats();
    ReportFormatsPanel& formats() { return formats_; }

    // The report settings the menu shows now (also stored by the panel's "Save").
    ReportSettings currentReportSettings() const;
    void applyReportSettings(const ReportSettings& settings);

  private:
    CalcMenuField* at(int n);
    int indexOf(int n) const;
    std::string choiceText(int n) const;
    double valueOf(int n) const;
    void setEnabled(int n, bool on);
    bool lapBased() const;
    bool dyno() const;

    void buildRunList();
    void openGraphMode();
    void openReportMode();
    void fillSelection(const SelectionFlags& flags);
    void refresh();
    void refreshGraph();
    void refreshReport();
    void refreshSummary();
    void reportBasisChanged();
    bool resultAccepted();
    void selectRunIndex(int saved);
    bool refuseDataType(const std::string& only, const std::string& advice);

    Workspace& ws_;
    CalcMenuMode mode_;
    GraphSettings& graph_;
    ReportSettings& report_;
    CalcMenuHooks hooks_;
    CalcMenuDefinition definition_;
    std::vector<CalcMenuField> fields_;
    PlotTypeTable table_;
    std::vector<SelectionRow> rows_;
    SelectionFlags selected_{};
    bool listEnabled_ = true;
    std::string summary_;
    int runCount_ = 0;
    int dynoType_ = 0;
    bool closed_ = false;
    ReportFormatsPanel formats_;
};

} // namespace kvl
