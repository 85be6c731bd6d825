#pragma once
// The history log of recently opened or saved tests, and the test search (filter) of the library.

#include "base/test_date.hpp"
#include "formats/test_record.hpp"
#include "library/library_types.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

struct Workspace;
class UserDialogs;

// The entries in use: 25 × (history-length preference + 1).
int historyInUse(const Workspace& ws);

// Puts the current test at the top of the history and writes the program settings. An entry of
// the same path (any case) moves up and keeps its "Save" mark; otherwise the last entry in use not
// marked "Save" is dropped.
void updateHistory(Workspace& ws, bool afterSave);

// The entry of the current test as updateHistory makes it (not marked, not kept).
HistoryEntry historyEntryOf(const Workspace& ws);

// Empties every entry except those marked "Save", which move to the top in their order; the count
// of those kept.
int clearHistory(Workspace& ws);

// A test date as readTestDate reads it; nothing (and, unless quiet, the message of the fault) when
// it is not a valid date.
std::optional<TestDate> parseTestDate(UserDialogs& dialogs, std::string_view text, bool quiet,
                                      char separator = '/');

// The fields a filter condition can look at besides a spec.
enum class FilterField {
    Spec,
    TestComments,
    EngineComments,
    VehicleComments,
    TireComments,
    ChassisText,
    TestDate,
    Computed1,
    Computed2
};
enum class FieldKind { Number, ListChoice, Text, Date };
enum class Join { And, Or };

struct FilterCondition {
    FilterField field = FilterField::Spec;
    int section = 0, number = 0; // for FilterField::Spec
    FieldKind kind = FieldKind::Text;
    // Text: 0 begins with, 1 contains, 2 is blank, 3 is not blank. Number and date: 0 equal,
    // 1 not equal, 2 at most, 3 at least, 4 between (either order). List: 0 is, 1 is not.
    int relation = 0;
    std::string value1, value2;
};

struct TestFilter {
    std::array<FilterCondition, 3> conditions;
    bool include2 = false, include3 = false;
    Join join2 = Join::And, join3 = Join::And;
    bool active = false;
};

// One condition against the comparison specs (a test read for comparison, purpose 13).
bool conditionHolds(const FilterCondition& condition, const SpecStore& specs,
                    const TextBlocks& texts, UserDialogs& dialogs);

// Whether the test read into the comparison specs passes the filter. Conditions combine left to
// right with And binding tighter than Or, as in ordinary logic: "1 or 2 and 3" is 1 or (2 and 3),
// and "1 and 2 or 3" is (1 and 2) or 3.
bool testPassesFilter(const TestFilter& filter, Workspace& ws);

// Reads the test at `path` for the filter and evaluates it; a test that cannot be read does not
// pass.
bool fileFitsFilter(const TestFilter& filter, Workspace& ws, const std::string& path);

} // namespace kvl
