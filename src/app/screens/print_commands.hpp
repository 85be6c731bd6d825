#pragma once
// The program's printouts as its windows start them: the graph window's, the Report Screen's
// with its options screen, the main screen's and the page setup, each through the print dialog
// (which also saves PDF) with the orientation the program keeps.

#include "reports/report_maker.hpp"

class QWidget;

namespace kvl {

class SmallGraphView;

class GraphScreen;
class PainterChart;
class Program;

void printGraphWindow(Program& program, QWidget* over, GraphScreen& screen,
                      const PainterChart& chart, bool patterns);

// "Windows Print Options" / "Windows Printer Setup".
void setUpPage(Program& program, QWidget* over);

// The "Print Reports Options" screen for the report shown; `printNow` presses its print button as
// soon as it opens. A text report prints as its text, with the test's header on each page.
void printReportWithOptions(Program& program, QWidget* over, const ShownReport& report,
                            bool printNow);

// "Print this Main Screen": the header, the small graph drawn as vectors and the selected run's
// table.
void printMainScreen(Program& program, const SmallGraphView& smallGraph,
                     std::vector<std::string> titles, std::vector<std::vector<std::string>> rows);

// "Print Other Screens": a picture of the whole screen.
void printScreen(Program& program, QWidget* over);

} // namespace kvl
