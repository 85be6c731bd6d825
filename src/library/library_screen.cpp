/*
 * Holds the state behind the library screen and the save screen. LibraryScreen keeps the sorted
 * customer list, the chosen customer, the tests listed for it (or for the filter's folders) and
 * the selected index with its preview text; each change of customer, sort order or filter reloads
 * the tests and clears the selection. Open and Advanced either open the test at once or, in Choose
 * mode, only hand back the path for the calling flow to check. SaveScreen gathers a name and a
 * folder, checks both and asks before replacing, leaving the target path for its caller to write.
 */
#include "library/library_screen.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"

#include <algorithm>
#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;

std::string customerWordOf(const Workspace& ws) {
    // An empty preference falls back to "Customer" in every message that names the folder kind.
    return ws.preferences.customerWord.empty() ? "Customer" : ws.preferences.customerWord;
}

void addLine(std::string& out, const std::string& label, const std::string& value) {
    out += label + value + "\n";
}

} // namespace

LibraryScreen::LibraryScreen(Workspace& ws, Mode mode) : ws_(ws), mode_(mode) {
    refreshCustomers();
    // The folder of the open test is chosen at first, else "My-Tests".
    std::string start = ws_.library.testOpen ? ws_.current.testFolderName() : std::string();
    auto has = [&](const std::string& name) {
        return std::any_of(customers_.begin(), customers_.end(),
                           [&](const std::string& c) { return equalsNoCase(c, name); });
    };
    // When the open test's folder is not in the list, "My-Tests" is used if present, else the
    // first customer in sorted order; with no customers nothing is selected and the test list
    // stays empty.
    if (start.empty() || !has(start)) start = has("My-Tests") ? "My-Tests" : std::string();
    if (start.empty() && !customers_.empty()) start = customers_.front();
    if (!start.empty()) selectCustomer(start);
}

void LibraryScreen::refreshCustomers() {
    customers_ = customerFolders(ws_);
}

void LibraryScreen::selectCustomer(const std::string& name) {
    // The match ignores case but stores the list's own spelling; a name not in the list leaves
    // customer_ empty, and the tests are then loaded for that empty name.
    customer_.clear();
    for (const auto& c : customers_)
        if (equalsNoCase(c, name)) customer_ = c;
    loadTests();
}

void LibraryScreen::sortByDate(bool byDate) {
    byDate_ = byDate;
    loadTests();
}

void LibraryScreen::loadTests() {
    selected_ = -1;
    preview_.clear();
    tests_.clear();
    if (!filter_.active) {
        tests_ = testsOf(ws_, customer_, byDate_);
        return;
    }
    // With a filter, the filter's folder list is searched, or the chosen customer alone when that
    // list is empty.
    std::vector<std::string> folders = filterFolders_;
    if (folders.empty() && !customer_.empty()) folders.push_back(customer_);
    for (const std::string& folder : folders) {
        for (LibraryTest& test : testsOf(ws_, folder, byDate_)) {
            if (!fileFitsFilter(filter_, ws_, test.path)) continue;
            // The folder is prefixed only when several folders are searched, so tests sharing a
            // file name stay apart, e.g. "Smith\RUN1.CFG".
            if (filterFolders_.size() > 1) test.fileName = folder + "\\" + test.fileName;
            tests_.push_back(std::move(test));
        }
    }
}

std::vector<std::string> LibraryScreen::testTexts() const {
    std::vector<std::string> texts;
    for (const LibraryTest& t : tests_)
        texts.push_back(byDate_ ? t.date + "   " + t.fileName : t.fileName + "   " + t.date);
    return texts;
}

void LibraryScreen::selectTest(int index) {
    preview_.clear();
    // An index outside the list, such as -1, clears the selection and leaves the preview empty.
    if (index < 0 || index >= static_cast<int>(tests_.size())) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    const LibraryTest& test = tests_[static_cast<std::size_t>(index)];
    // The file is read for comparison and the preview is taken from ws_.comparison; a read failure
    // keeps the test selected with an empty preview.
    if (!readConfigFile(ws_, ConfigKind::Test, ReadPurpose::Compare, test.path).ok()) return;
    const SpecStore& s = ws_.comparison.specs;
    auto tc = [&](int n) { return trim(s.value(section::TestConditions, n)); };
    auto rd = [&](int n) { return trim(s.value(section::RaceDetails, n)); };
    addLine(preview_, "Test Time:  ", tc(test_spec::TestTime));
    addLine(preview_, "Test Date:  ", tc(test_spec::TestDate));
    // The run count comes from the listing, not from the file just read.
    addLine(preview_, "Run/Laps:  ", std::to_string(test.runCount));
    addLine(preview_, "Track Length:  ", tc(test_spec::TrackLength));
    addLine(preview_, "Density Alt:  ", tc(test_spec::DensityAltitude));
    addLine(preview_, "Avg MPH:  ", tc(test_spec::AverageMph));
    addLine(preview_, "ET @ MPH:  ", tc(test_spec::SlipEt));
    addLine(preview_, "60 ft:  ", tc(test_spec::SlipSixtyFoot));
    addLine(preview_, "Track and Event:  ", rd(race_spec::TrackAndEvent));
    addLine(preview_, "Run #:  ", rd(race_spec::LogBookRun));
    preview_ += "\nComments:\n" + ws_.comparison.texts.testComments;
}

std::string LibraryScreen::selectedPath() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(tests_.size())) return {};
    return tests_[static_cast<std::size_t>(selected_)].path;
}

LibraryScreen::OpenResult LibraryScreen::openPath(const std::string& path) {
    OpenResult result;
    switch (openTestFile(ws_, path, kUnsavedTitle)) {
    case OpenOutcome::Opened:
        result.opened = true;
        break;
    case OpenOutcome::SaveFirst:
        result.saveFirst = true;
        break;
    // Refused, Cancelled and Failed all give an empty result; openTestFile has already told the
    // user what it needs to.
    default:
        break;
    }
    return result;
}

LibraryScreen::OpenResult LibraryScreen::choosePath(const std::string& path) {
    // The same raw data check and unsaved-changes question as openTestFile, but nothing is read:
    // Yes sets saveFirst, Cancel returns nothing, and No (also given without asking when nothing
    // changed) hands back the path.
    if (!hasRawData(path)) {
        ws_.dialogs.inform(kMissingDataFile);
        return {};
    }
    OpenResult result;
    switch (askToSaveChanges(ws_, kUnsavedTitle)) {
    case Answer::Yes:
        result.saveFirst = true;
        break;
    case Answer::Cancel:
        break;
    default:
        result.chosen = path;
        break;
    }
    return result;
}

// Returns true when it has told the user something, so callers stop there.
bool LibraryScreen::tellMissingChoice() {
    if (customer_.empty()) {
        ws_.dialogs.inform("You must choose (click on) a " + customerWordOf(ws_) +
                           " before you can open a Test.");
        return true;
    }
    if (selected_ < 0) {
        ws_.dialogs.inform("You must choose (click on) a Test File before you can open it.");
        return true;
    }
    return false;
}

LibraryScreen::OpenResult LibraryScreen::open() {
    if (mode_ == Mode::Choose) {
        // A test picked from a filtered list of several folders needs no chosen customer.
        const std::string path = selectedPath();
        if (path.empty()) {
            tellMissingChoice();
            return {};
        }
        return choosePath(path);
    }
    // Open mode needs both a chosen customer and a selected test.
    if (tellMissingChoice()) return {};
    return openPath(selectedPath());
}

LibraryScreen::OpenResult LibraryScreen::advanced() {
    // The dialog starts at the library root, so a file in any folder can be picked.
    auto chosen = ws_.dialogs.chooseFile("Open a File", libraryFolder(ws_).string(),
                                         {"Config Files (*.cfg)"}, false);
    if (!chosen) return {};
    // The flow that asked for a file checks it itself.
    if (mode_ == Mode::Choose) {
        OpenResult result;
        result.chosen = std::move(*chosen);
        return result;
    }
    return openPath(*chosen);
}

bool LibraryScreen::deleteSelected() {
    std::string name = selected_ >= 0 ? splitPath(selectedPath()).fileName : std::string();
    std::string folder = customer_;
    // The folder is taken from the selected test's own path, because in a filtered list of several
    // folders the test may not be in customer_.
    if (selected_ >= 0) folder = splitPath(selectedPath()).lastFolder;
    if (!kvl::deleteTest(ws_, folder.empty() ? customer_ : folder, name)) return false;
    loadTests();
    return true;
}

const char* LibraryScreen::caption(CustomerCommand command) {
    switch (command) {
    case CustomerCommand::AddNew:
        return "Add New";
    case CustomerCommand::MakeCopy:
        return "Make Copy";
    case CustomerCommand::Rename:
        return "Rename";
    case CustomerCommand::Delete:
        return "Delete";
    }
    // Reached only for a value outside the enum's four cases.
    return "";
}

void LibraryScreen::run(CustomerCommand command) {
    switch (command) {
    case CustomerCommand::AddNew:
        addCustomer();
        break;
    case CustomerCommand::MakeCopy:
        copyCustomer();
        break;
    case CustomerCommand::Rename:
        renameCustomer();
        break;
    case CustomerCommand::Delete:
        deleteCustomer();
        break;
    }
}

void LibraryScreen::addCustomer() {
    if (auto added = kvl::addCustomer(ws_)) {
        refreshCustomers();
        selectCustomer(*added);
    }
}

void LibraryScreen::copyCustomer() {
    // Unlike add and rename, a copy refreshes the list but keeps the current customer chosen.
    if (kvl::copyCustomer(ws_, customer_)) refreshCustomers();
}

void LibraryScreen::renameCustomer() {
    if (auto renamed = kvl::renameCustomer(ws_, customer_)) {
        refreshCustomers();
        selectCustomer(*renamed);
    }
}

void LibraryScreen::deleteCustomer() {
    if (kvl::deleteCustomer(ws_, customer_)) {
        refreshCustomers();
        // With the folder gone, no customer is chosen and the test list is reloaded for the empty
        // name.
        customer_.clear();
        loadTests();
    }
}

std::string LibraryScreen::filterStatusLine() const {
    std::string status = filterStatus();
    // The count is shown only while a filter is active.
    if (filter_.active) status += "   " + std::to_string(fittingCount()) + " tests fit the filter.";
    return status;
}

void LibraryScreen::setFilter(const TestFilter& filter, const std::vector<std::string>& folders) {
    filter_ = filter;
    filterFolders_ = folders;
    loadTests();
}

SaveScreen::SaveScreen(Workspace& ws, ConfigKind kind) : ws_(ws), kind_(kind) {
    const TestRecord& t = ws_.current;
    // The name field starts as the file name of the open test, engine or vehicle.
    const std::string& own = kind == ConfigKind::Test     ? t.testPath
                             : kind == ConfigKind::Engine ? t.enginePath
                                                          : t.vehiclePath;
    name = splitPath(own).fileName;
    if (kind_ == ConfigKind::Test) {
        // Entry 0 is the "<Add New ...>" item, so real folders start at index 1; customer_ is
        // preset to the current test's folder, or stays empty when it is not listed.
        customerList_.push_back("<Add New " + customerWordOf(ws_) + ">");
        for (const auto& c : customerFolders(ws_))
            customerList_.push_back(c);
        std::string folder = t.testFolderName();
        for (std::size_t i = 1; i < customerList_.size(); ++i)
            if (equalsNoCase(customerList_[i], folder)) customer_ = customerList_[i];
    }
}

void SaveScreen::chooseCustomer(int index) {
    if (index < 0 || index >= static_cast<int>(customerList_.size())) return;
    // Picking entry 0 runs the add command; the new folder is appended at the end and chosen, and
    // a declined add changes nothing.
    if (index == 0) {
        if (auto added = kvl::addCustomer(ws_)) {
            customerList_.push_back(*added);
            customer_ = *added;
        }
        return;
    }
    customer_ = customerList_[static_cast<std::size_t>(index)];
}

SaveScreen::Outcome SaveScreen::ok() {
    std::string kind = kind_ == ConfigKind::Test     ? "Test"
                       : kind_ == ConfigKind::Engine ? "Engine"
                                                     : "Vehicle";
    // ".CFG" may be added only for tests; an empty answer (the extension declined) or kInvalidName
    // keeps the screen open for another try.
    std::string checked = checkName(ws_, trim(name), kind, kind_ == ConfigKind::Test);
    if (checked.empty() || checked == kInvalidName) return Outcome::KeepOpen;
    name = checked;
    fs::path folder;
    if (kind_ == ConfigKind::Test) {
        if (customer_.empty()) {
            ws_.dialogs.inform("You must choose a " + customerWordOf(ws_) + " first.");
            return Outcome::KeepOpen;
        }
        folder = customerFolder(ws_, customer_);
    } else {
        // Engines and vehicles go to fixed "ENGINE" and "VEHICLE" folders of the program, whatever
        // customer is chosen.
        folder = ws_.programFile(kind_ == ConfigKind::Engine ? "ENGINE" : "VEHICLE");
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Matching without regard to case finds an existing file spelled differently, so the replace
    // question is asked for it too.
    fs::path target = resolveNoCase(folder, checked);
    if (fs::exists(target, ec)) {
        Answer answer = ws_.dialogs.ask({"This " + kind +
                                             " file already exists.  Do you want to replace it "
                                             "with the current " +
                                             kind + " specs",
                                         kind + " Name Already Exists", Buttons::YesNoCancel,
                                         Icon::Question, Answer::No});
        // Cancel closes the screen, No keeps it open for another name, and Yes (the only other
        // answer) goes on to replace.
        if (answer == Answer::Cancel) return Outcome::Close;
        if (answer == Answer::No) return Outcome::KeepOpen;
    }
    // target_ holds the resolved path, in the existing file's own spelling when one was found.
    target_ = target.string();
    return Outcome::Chosen;
}

} // namespace kvl
