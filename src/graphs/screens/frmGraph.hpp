#pragma once

#include "graphs/graph_screen.hpp"
#include "graphs/screens/painter_chart.hpp"

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;

namespace kvl {

class GraphChartView;
class GraphLegendView;

// What the graph window's opener lends it: the screens of the layers above the graphs.
struct GraphWindowHooks {
    // The Calculation Menu in graph mode; true when the user chose Make Graph.
    std::function<bool()> dataToGraph;
    // The help window at the Graph Screen's topic.
    std::function<void()> help;
    // The graph printout of the window's graph (line patterns when asked).
    std::function<void(GraphScreen& screen, const PainterChart& chart, bool patterns)> print;
    // The page setup with the remembered orientation.
    std::function<void()> pageSetup;
    // A picture of a window on paper (the history log's "Print History").
    std::function<void(QWidget&)> printWindow;
};

// The Graph Screen's window: its menus and toolbar, the chart with the cursors and the mouse, and
// the legend at the right.
class frmGraph : public QDialog {
    Q_OBJECT
  public:
    frmGraph(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
             GraphWindowHooks hooks, int sectionRow = 0, QWidget* parent = nullptr);

    GraphScreen& logic() { return logic_; }
    const PainterChart& chart() const { return chart_; }
    GraphChartView* chartView() const { return chartView_; }
    GraphLegendView* legendView() const { return legendView_; }
    // The first menu entry, or toolbar button, giving the command.
    QAction* menuAction(GraphCommand command) const;
    QAction* toolAction(GraphCommand command) const;

    void build();
    void runCommand(GraphCommand command, bool shift = false);
    void refresh();
    // Esc and the title bar's close go back, as the Back menu does.
    void reject() override;

  private:
    void buildMenus(QMenuBar* bar);
    void buildToolbar();
    void act(GraphViewAction action);
    // The title editor over `over` (the graph window or the comments screen).
    void editTitles(QWidget* over);
    void print(bool patterns);
    void pickTest();
    void showHistory();

    Workspace& ws_;
    GraphWindowHooks hooks_;
    PainterChart chart_;
    GraphScreen logic_;
    GraphChartView* chartView_ = nullptr;
    GraphLegendView* legendView_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    // The menus keep their shape while the window is open; only captions and checks change.
    std::vector<GraphMenuEntry> menuEntries_;
    std::vector<QAction*> menuActions_;
    std::vector<GraphToolButton> toolButtons_;
    std::vector<QAction*> toolActions_;
};

// Opens the graph window over `parent`, builds the graph once it shows, and returns when the
// window closes. `sectionRow` > 0 opens the section-keeping edit.
void showGraphWindow(QWidget* parent, Workspace& ws, GraphSettings& settings,
                     GraphViewSettings& view, GraphWindowHooks hooks, int sectionRow = 0);

} // namespace kvl
