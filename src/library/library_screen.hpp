#pragma once
// The logic of the library screens "Open a Test File" and "Save a Test File": lists, selections,
// previews, checks, questions and messages. The Qt views only show and bind them.

#include "library/history.hpp"
#include "library/library.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

class LibraryScreen {
  public:
    static constexpr const char* kTitle = "Open a Test File";
    static constexpr const char* kFiltered =
        "Files Filtered (all files not listed)  Click on Filter to list all files.";
    static constexpr const char* kNotFiltered = "Files Not Filtered (all files listed)";
    static constexpr const char* kUnsavedTitle = "Update Current File before Opening New Test";

    // Open: "Open" makes the selected test the current test. Choose: another flow opens the test,
    // so "Open" only picks it for that flow, after the data-file check and the unsaved-changes
    // question, and "Advanced" picks any configuration file.
    enum class Mode { Open, Choose };

    explicit LibraryScreen(Workspace& ws, Mode mode = Mode::Open);
    Mode mode() const { return mode_; }

    // The customer folders (right list) and the tests of the chosen one (left list).
    const std::vector<std::string>& customers() const { return customers_; }
    const std::string& customer() const { return customer_; }
    void selectCustomer(const std::string& name);
    void refreshCustomers();

    bool sortedByDate() const { return byDate_; }
    void sortByDate(bool byDate);
    // The texts of the left list: "name   date" or "date   name".
    std::vector<std::string> testTexts() const;
    const std::vector<LibraryTest>& tests() const { return tests_; }

    // A single click: reads the test for comparison and shows its preview.
    void selectTest(int index);
    int selectedTest() const { return selected_; }
    const std::string& preview() const { return preview_; }

    // "Open" (and a double click): the test was opened, or (Choose mode) picked, or the save
    // screen is wanted (saveFirst), or nothing happened.
    struct OpenResult {
        bool opened = false;
        bool saveFirst = false;
        std::optional<std::string> chosen;
        bool closes() const { return opened || chosen.has_value(); }
    };
    OpenResult open();
    // "Delete" for the selected test.
    bool deleteSelected();
    // "Advanced": any configuration file through the system's open dialog.
    OpenResult advanced();

    // The pop-up commands of the customer list, in menu order.
    enum class CustomerCommand { AddNew, MakeCopy, Rename, Delete };
    static constexpr std::array kCustomerCommands = {
        CustomerCommand::AddNew, CustomerCommand::MakeCopy, CustomerCommand::Rename,
        CustomerCommand::Delete};
    static const char* caption(CustomerCommand command);
    void run(CustomerCommand command);
    void addCustomer();
    void copyCustomer();
    void renameCustomer();
    void deleteCustomer();

    // "Filter (find)": the filter the list is narrowed with (over the customer folders named, or
    // the chosen one when none are), and the status text.
    void setFilter(const TestFilter& filter, const std::vector<std::string>& folders = {});
    const TestFilter& filter() const { return filter_; }
    std::string filterStatus() const { return filter_.active ? kFiltered : kNotFiltered; }
    int fittingCount() const { return static_cast<int>(tests_.size()); }
    // The status line above the list: the status text and, while filtered, how many tests fit.
    std::string filterStatusLine() const;

    // Where the screen would open the selected test from.
    std::string selectedPath() const;

  private:
    void loadTests();
    OpenResult openPath(const std::string& path);
    OpenResult choosePath(const std::string& path);
    // The message when no customer or no test is chosen; false when both are.
    bool tellMissingChoice();

    Workspace& ws_;
    Mode mode_;
    std::vector<std::string> customers_;
    std::string customer_;
    std::vector<LibraryTest> tests_;
    bool byDate_ = false;
    int selected_ = -1;
    std::string preview_;
    TestFilter filter_;
    std::vector<std::string> filterFolders_;
};

class SaveScreen {
  public:
    static constexpr const char* kTitle = "Save a Test File";

    SaveScreen(Workspace& ws, ConfigKind kind);

    // The name, offered as the current one, to be edited.
    std::string name;
    // The customer list for tests; entry 0 adds a new folder.
    const std::vector<std::string>& customerList() const { return customerList_; }
    void chooseCustomer(int index);
    const std::string& customer() const { return customer_; }

    enum class Outcome { KeepOpen, Close, Chosen };
    // "OK": the checks and the replace question; the target path when Chosen.
    Outcome ok();
    const std::string& target() const { return target_; }

  private:
    Workspace& ws_;
    ConfigKind kind_;
    std::vector<std::string> customerList_;
    std::string customer_;
    std::string target_;
};

} // namespace kvl
