/*
 * Implements `kvl library`, which lists every customer folder and its tests, and `kvl find`, which
 * lists the tests passing up to three filter conditions. The find options are parsed in
 * command-line order: each condition callback fills the next slot of FindQuery.filter, joined by
 * whichever --and or --or came before it. The current test's spec layout decides which relations a
 * --spec condition accepts. Both commands print one JSON object followed by a newline.
 */
#include "cli/library_command.hpp"

#include "base/json_writer.hpp"
#include "base/test_date.hpp"
#include "base/text.hpp"
#include "library/library.hpp"

#include <map>
#include <ostream>

namespace kvl {
namespace {

// Relation words map to the indices stored in a FilterCondition. Dates use the number table, like
// every kind other than Text and ListChoice. An unknown word gives -1, so "between" on a text spec
// is refused.
int relationOf(FieldKind kind, const std::string& word) {
    static const std::map<std::string, int> text = {
        {"begins", 0}, {"contains", 1}, {"blank", 2}, {"notblank", 3}};
    static const std::map<std::string, int> number = {
        {"eq", 0}, {"ne", 1}, {"atmost", 2}, {"atleast", 3}, {"between", 4}};
    static const std::map<std::string, int> list = {{"is", 0}, {"isnot", 1}};
    const auto& words = kind == FieldKind::Text         ? text
                        : kind == FieldKind::ListChoice ? list
                                                        : number;
    auto it = words.find(word);
    return it == words.end() ? -1 : it->second;
}

// How many values a relation takes.
int valuesOf(FieldKind kind, int relation) {
    // Text "begins" and "contains" take one value, "blank" and "notblank" none. A list choice
    // takes one value; numbers and dates take two for "between" (4) and one otherwise.
    if (kind == FieldKind::Text) return relation <= 1 ? 1 : 0;
    if (kind == FieldKind::ListChoice) return 1;
    return relation == 4 ? 2 : 1;
}

// An address outside the layout falls back to Text, so it still parses, with the text relations.
FieldKind kindOfSpec(const SpecLayout& layout, int section, int number) {
    int index = layout.index(section, number);
    if (index < 0 || index >= kSpecCount) return FieldKind::Text;
    switch (layout.kind[static_cast<std::size_t>(index)]) {
    case SpecKind::Number:
        return FieldKind::Number;
    case SpecKind::ListChoice:
        return FieldKind::ListChoice;
    case SpecKind::FreeText:
        break;
    }
    return FieldKind::Text;
}

void testJson(JsonWriter& j, const std::string& customer, const LibraryTest& t) {
    j.beginObject()
        .field("customer", customer)
        .field("fileName", t.fileName)
        .field("path", t.path)
        .field("date", t.date)
        .field("time", t.time)
        .field("runCount", t.runCount)
        .endObject();
}

// The customer name matches case-insensitively, and the folder's stored spelling is returned. An
// unknown name yields no folders, so find prints an empty match list rather than an error.
std::vector<std::string> foldersOf(const Workspace& ws, const std::string& customer) {
    if (customer.empty()) return customerFolders(ws);
    for (const std::string& name : customerFolders(ws))
        if (equalsNoCase(name, customer)) return {name};
    return {};
}

} // namespace

CommandSyntax findSyntax(FindQuery& query, const SpecLayout& layout) {
    // One condition: the field its option names, a relation and the values the relation takes.
    auto condition = [&query, &layout](std::string name, std::string values, std::string help) {
        Option o{name, std::move(values), std::move(help), false, {}};
        o.take = [&query, &layout, name](OptionValues& v) -> std::string {
            // A fourth condition is refused before any of its arguments are consumed.
            if (query.conditionCount == 3) return "at most three conditions";
            FilterCondition c;
            if (name == "--spec") {
                const std::optional<std::string> address = v.next();
                if (!address || address->find(':') == std::string::npos)
                    return "--spec needs SECTION:NUMBER";
                // numberAtStart reads the leading number of each part, so "3:12" gives section 3
                // and spec 12. Sections must lie in 1..kSectionCount-1.
                c.section = static_cast<int>(numberAtStart(*address));
                c.number = static_cast<int>(numberAtStart(address->substr(address->find(':') + 1)));
                if (c.section < 1 || c.section >= kSectionCount || c.number < 0)
                    return "no such spec '" + *address + "'";
                c.kind = kindOfSpec(layout, c.section, c.number);
            } else if (name == "--date") {
                c.field = FilterField::TestDate;
                c.kind = FieldKind::Date;
            } else {
                c.field = FilterField::TestComments;
                c.kind = FieldKind::Text;
            }
            // A missing relation word becomes the empty string, which no table holds, so it is
            // reported as an unknown relation.
            const std::string word = v.next().value_or("");
            if ((c.relation = relationOf(c.kind, word)) < 0)
                return "unknown relation '" + word + "' for " + name;
            const int count = valuesOf(c.kind, c.relation);
            std::string* const slots[] = {&c.value1, &c.value2};
            for (int k = 0; k < count; ++k) {
                const std::optional<std::string> given = v.next();
                if (!given)
                    return name + " " + word +
                           (count == 2 ? " needs two values" : " needs a value");
                // Dates are checked here so a bad date fails at parse time. The text is stored as
                // given and reread later by the filter.
                if (c.kind == FieldKind::Date && !readTestDate(*given).date)
                    return name + " " + word + ": '" + *given +
                           "' is no date (mm/dd/yy or mm/dd/yyyy)";
                *slots[k] = *given;
            }
            // The slot is the count of conditions so far. The first condition has no join; the
            // second and third take the pending join, which then resets to And. So "--spec 3:12 eq
            // 5 --or --date atleast 01/01/20" sets include2 with join2 Or, while an --or after the
            // last condition has no effect.
            const auto at = static_cast<std::size_t>(query.conditionCount);
            query.filter.conditions[at] = c;
            if (at == 1) query.filter.include2 = true, query.filter.join2 = query.nextJoin;
            if (at == 2) query.filter.include3 = true, query.filter.join3 = query.nextJoin;
            query.nextJoin = Join::And;
            ++query.conditionCount;
            return {};
        };
        return o;
    };
    auto join = [&query](std::string name, Join how, std::string help) {
        return Option{std::move(name), "", std::move(help), false, [&query, how](OptionValues&) {
                          query.nextJoin = how;
                          return std::string();
                      }};
    };
    CommandSyntax s;
    s.name = "find";
    s.summary = "the tests that pass up to three Filter Files conditions";
    s.notes =
        "REL: begins contains blank notblank (texts), eq ne atmost atleast between (numbers,\n"
        "dates), is isnot (list choices, the value is the list position). Dates as mm/dd/yy\n"
        "(00-50 are 2000-2050, 51-99 are 1951-1999) or mm/dd/yyyy (1970 to 2100).";
    s.options = {
        condition("--spec", "SECTION:NUMBER REL [VALUE [VALUE2]]", "a condition on a spec"),
        condition("--date", "REL DATE [DATE2]", "a condition on the test date"),
        condition("--comments", "REL [TEXT]", "a condition on the test comments"),
        join("--and", Join::And, "the next condition must hold as well (the default)"),
        join("--or", Join::Or, "either side may hold (--and binds tighter)"),
        textOption("--customer", "NAME", "only this customer folder", "a name", query.customer),
    };
    // With no condition the command fails; otherwise the filter is switched on so fileFitsFilter
    // applies it.
    s.check = [&query]() -> std::string {
        if (query.conditionCount == 0) return "give at least one condition";
        query.filter.active = true;
        return {};
    };
    return s;
}

bool parseFindArgs(const std::vector<std::string>& args, const SpecLayout& layout, FindQuery& query,
                   std::string& error) {
    // Only Parsed::Run counts as success, so a help request also returns false.
    return parseArguments(findSyntax(query, layout), args, error) == Parsed::Run;
}

CommandSyntax librarySyntax(bool& byDate) {
    CommandSyntax s;
    s.name = "library";
    s.summary = "the customer folders of the library and their tests as JSON";
    s.options = {
        switchOption("--by-date", "tests by date (oldest first) instead of by name", byDate)};
    return s;
}

std::string libraryJson(Workspace& ws, bool byDate) {
    JsonWriter j;
    // The library root is reported as the program's "kvldata" folder.
    j.beginObject().field("library", ws.programFile("kvldata").string());
    j.key("customers").beginArray();
    for (const std::string& customer : customerFolders(ws)) {
        j.beginObject().field("name", customer);
        j.key("tests").beginArray();
        for (const LibraryTest& t : testsOf(ws, customer, byDate))
            testJson(j, customer, t);
        j.endArray().endObject();
    }
    j.endArray().endObject();
    return j.text() + "\n";
}

std::string findJson(Workspace& ws, const FindQuery& query) {
    JsonWriter j;
    j.beginObject();
    j.key("matches").beginArray();
    // Tests are walked in name order, each checked by its path against the filter; only passing
    // tests are written.
    for (const std::string& customer : foldersOf(ws, query.customer))
        for (const LibraryTest& t : testsOf(ws, customer, false))
            if (fileFitsFilter(query.filter, ws, t.path)) testJson(j, customer, t);
    j.endArray().endObject();
    return j.text() + "\n";
}

int runLibraryCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
    bool byDate = false;
    if (const auto status = readCommandLine(librarySyntax(byDate), args, out, err)) return *status;
    out << libraryJson(ws, byDate);
    return 0;
}

int runFindCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    FindQuery query;
    // The spec kinds come from whatever test is currently loaded in the workspace.
    const auto syntax = findSyntax(query, ws.current.specs.layout());
    if (const auto status = readCommandLine(syntax, args, out, err)) return *status;
    out << findJson(ws, query);
    return 0;
}

} // namespace kvl
