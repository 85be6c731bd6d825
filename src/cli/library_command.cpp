#include "cli/library_command.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "library/library.hpp"

#include <map>
#include <ostream>

namespace kvl {
namespace {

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
    if (kind == FieldKind::Text) return relation <= 1 ? 1 : 0;
    if (kind == FieldKind::ListChoice) return 1;
    return relation == 4 ? 2 : 1;
}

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

std::vector<std::string> foldersOf(const Workspace& ws, const std::string& customer) {
    if (customer.empty()) return customerFolders(ws);
    for (const std::string& name : customerFolders(ws))
        if (equalsNoCase(name, customer)) return {name};
    return {};
}

} // namespace

bool parseFindArgs(const std::vector<std::string>& args, const SpecLayout& layout, FindQuery& query,
                   std::string& error) {
    int count = 0;
    Join pendingJoin = Join::And;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (a == "--and" || a == "--or") {
            pendingJoin = a == "--and" ? Join::And : Join::Or;
            continue;
        }
        if (a == "--customer") {
            if (!next(query.customer)) return error = "--customer needs a name", false;
            continue;
        }
        if (a != "--spec" && a != "--date" && a != "--comments") {
            error = "unknown argument '" + a + "'";
            return false;
        }
        if (count == 3) return error = "at most three conditions", false;
        FilterCondition c;
        if (a == "--spec") {
            std::string address;
            if (!next(address) || address.find(':') == std::string::npos)
                return error = "--spec needs SECTION:NUMBER", false;
            c.section = static_cast<int>(numberAtStart(address));
            c.number = static_cast<int>(numberAtStart(address.substr(address.find(':') + 1)));
            if (c.section < 1 || c.section >= kSectionCount || c.number < 0)
                return error = "no such spec '" + address + "'", false;
            c.kind = kindOfSpec(layout, c.section, c.number);
        } else if (a == "--date") {
            c.field = FilterField::TestDate;
            c.kind = FieldKind::Date;
        } else {
            c.field = FilterField::TestComments;
            c.kind = FieldKind::Text;
        }
        std::string word;
        if (!next(word) || (c.relation = relationOf(c.kind, word)) < 0)
            return error = "unknown relation '" + word + "' for " + a, false;
        int values = valuesOf(c.kind, c.relation);
        if (values >= 1 && !next(c.value1)) return error = a + " " + word + " needs a value", false;
        if (values >= 2 && !next(c.value2))
            return error = a + " " + word + " needs two values", false;
        query.filter.conditions[static_cast<std::size_t>(count)] = c;
        if (count == 1) query.filter.include2 = true, query.filter.join2 = pendingJoin;
        if (count == 2) query.filter.include3 = true, query.filter.join3 = pendingJoin;
        pendingJoin = Join::And;
        ++count;
    }
    if (count == 0) return error = "give at least one condition", false;
    query.filter.active = true;
    return true;
}

std::string libraryJson(Workspace& ws, bool byDate) {
    JsonWriter j;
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
    for (const std::string& customer : foldersOf(ws, query.customer))
        for (const LibraryTest& t : testsOf(ws, customer, false))
            if (fileFitsFilter(query.filter, ws, t.path)) testJson(j, customer, t);
    j.endArray().endObject();
    return j.text() + "\n";
}

int runLibraryCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
    bool byDate = false;
    for (const std::string& a : args) {
        if (a != "--by-date") {
            err << "kvl: unknown argument '" << a << "'\n";
            return 2;
        }
        byDate = true;
    }
    out << libraryJson(ws, byDate);
    return 0;
}

int runFindCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    FindQuery query;
    std::string error;
    if (!parseFindArgs(args, ws.current.specs.layout(), query, error)) {
        err << "kvl: " << error << "\n";
        return 2;
    }
    out << findJson(ws, query);
    return 0;
}

} // namespace kvl
