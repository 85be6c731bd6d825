#pragma once
// The logic of the "Test History" screen and of the "Filter Files" screen.

#include "library/history.hpp"

#include <string>
#include <vector>

namespace kvl {

struct Workspace;

class HistoryScreen {
  public:
    static constexpr const char* kTitle = "Test History";
    static constexpr const char* kNote =
        "Click on Test Title (2nd column) to change it or to retrieve specs which produced those "
        "results.  Click in other columns for definitions.";
    static constexpr int kMostMarked = 6, kMostKept = 10;
    enum class Purpose { Graph, Report };
    // Columns of the grid.
    enum Column {
        Path = 0,
        Title,
        Save,
        Date,
        RunNumber,
        RunType,
        Position,
        Win,
        TrackLength,
        DensityAlt,
        AverageMph,
        EtAtMph,
        SixtyFeet,
        Select,
        ColumnCount
    };

    // `screenName` is the screen that opened the log ("Main", "Graph", "Report").
    HistoryScreen(Workspace& ws, Purpose purpose, std::string screenName);

    static std::vector<std::string> headings();
    int rowCount() const;
    std::vector<std::string> row(int index) const;

    // Menu captions that depend on the purpose.
    std::string markedCaption() const;
    std::string currentOnlyCaption() const;

    // What the screen that opened the log is to show when it closes: the tests marked "Yes" or
    // the current test only. The graph window acts on it; elsewhere the commands are not built.
    enum class Choice { None, Marked, CurrentOnly };
    // True when the log closes with the choice.
    bool choose(Choice choice);
    Choice choice() const { return choice_; }

    // What a column's values mean and where they come from; empty for the columns a click acts on.
    static std::string definition(int column);

    // A click in the grid: the title, "Save?" and selection columns act on the row, the others
    // explain themselves. True when the row may have changed.
    bool click(int row, int column);
    void clickTitle(int row);
    void clickSelect(int row);
    void clickSave(int row);
    // Opens the test of a row (main screen only); true when it was opened. `saveFirst` is set when
    // the user wants to save the open test first.
    bool openRow(int row, bool& saveFirst);
    // "Clear (erase) History".
    void clear();
    // The menu commands that do nothing yet: marked tests, current test only, printing.
    void notYetAvailable() const;
    void help();

  private:
    Workspace& ws_;
    Purpose purpose_;
    std::string screenName_;
    bool explainedTop_ = false;
    Choice choice_ = Choice::None;
};

class FilterScreen {
  public:
    static constexpr const char* kTitle = "Filter Files";

    // One choice of "This comment or spec".
    struct Field {
        std::string label;
        FilterCondition condition; // field, section, number and kind
    };
    static const std::vector<Field>& fields();
    // "Has this relationship" for a field kind.
    static std::vector<std::string> relations(FieldKind kind);

    explicit FilterScreen(Workspace& ws);

    // Rows 0..2: the chosen field, relation and values.
    void chooseField(int row, int fieldIndex);
    void chooseRelation(int row, int relation);
    void setValues(int row, const std::string& value1, const std::string& value2 = {});
    void include(int row, bool on, Join join);
    int fieldOf(int row) const { return fieldIndex_[static_cast<std::size_t>(row)]; }
    // Whether the row's relation uses the second box ("Between").
    bool takesSecondValue(int row) const;

    // "Search All Customers": the customer folders and which are chosen.
    const std::vector<std::string>& customers() const { return customers_; }
    std::vector<bool> chosen;
    void selectAll(bool on);

    // The filter the screen describes; false with the message when an entry is not valid.
    bool build(TestFilter& filter);
    // The chosen folders ("Search All Customers").
    std::vector<std::string> chosenFolders() const;
    bool searchAll = false;

    // "Show only files fitting these limits": true when the filter is built and the screen closes.
    bool show();
    // "Turn Off Filtering (show all files)": the screen closes with no filter.
    void turnOff();
    // What the library list is narrowed with once the screen closes.
    const TestFilter& chosenFilter() const { return chosenFilter_; }
    bool turnedOff() const { return turnedOff_; }
    // "Print list of all files fitting these limits".
    void notYetAvailable() const;
    void help();

  private:
    Workspace& ws_;
    TestFilter filter_;
    TestFilter chosenFilter_;
    bool turnedOff_ = false;
    std::array<int, 3> fieldIndex_{};
    std::vector<std::string> customers_;
};

} // namespace kvl
