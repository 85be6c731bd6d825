#pragma once
// The layout of one use of the Calculation Menu, read from its definition file in the CALC folder
// ("graph.CLC", "report.CLC", "IDgraph.CLC", "IDreport.CLC", "TrackMap.CLC", ...).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr int kCalcMenuInputLimit = 11;
inline constexpr int kCalcMenuResultLimit = 6;

struct CalcMenuInput {
    std::string caption;
    bool choiceList = false;          // a line beginning "cmb"
    std::vector<std::string> choices; // in order
    bool yesNo = false;               // a choice list whose first choice is "Yes"
    double upperLimit = 0, lowerLimit = 0;
};

struct CalcMenuDefinition {
    std::string caption;
    std::string resultName;
    double upperLimit = 0, lowerLimit = 0;
    bool hasExplanation = false;
    std::string explanationCaption;
    int explanationLines = 0;
    std::string explanationText;
    std::vector<std::string> resultCaptions;
    int buttonRow = 0;
    std::vector<std::string> groupCaptions;
    std::vector<int> groupSizes;
    std::vector<CalcMenuInput> inputs; // numbered from 1 in file order: input n is inputs[n - 1]
    bool complete = false;             // every item the counts promise was read
};

// "CALC\" + mode word + ".CLC".
std::string calcMenuFile(std::string_view modeWord);

// Reads a definition from its text; a file that ends early leaves `complete` false and keeps
// what was read. Counts are bounded by the menu's limits.
CalcMenuDefinition parseCalcMenuDefinition(std::string bytes);

// The definition of a mode from the program folder; empty when the file cannot be read.
std::optional<CalcMenuDefinition> readCalcMenuDefinition(const Workspace& ws,
                                                         std::string_view modeWord);

} // namespace kvl
