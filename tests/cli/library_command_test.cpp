/*
 * These tests build a small test library and check the library command's listing and its find
 * queries. The Library fixture writes three tests, spread over two customer folders under kvldata,
 * each with a .LAP file. It also drops in a stray text file, which the listing must skip. find
 * turns command-line conditions into a FindQuery with parseFindArgs and renders the matches with
 * findJson. lists then checks for a file name by its exact "fileName" field.
 */
#include "cli/library_command.hpp"

#include "library/config_file.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

// A library of two customers; each test has a vehicle weight and a test comment.
struct Library : testing::WorkspaceFixture {
    Library() {
        add("Smith", "Light.CFG", "2800", "06/01/2026", "Cool evening\r\n");
        add("Smith", "Heavy.CFG", "3400", "06/02/2026", "Hot track\r\n");
        add("Jones", "Mid.CFG", "3100", "05/20/2026", "Hot and humid\r\n");
        // A file that is not a test, in a customer folder; the listing must skip it.
        testing::writeBytes(home.path() / "kvldata" / "Jones" / "notes.txt", "stray file");
    }
    void add(const std::string& customer, const std::string& name, const std::string& weight,
             const std::string& date, const std::string& comments) {
        TestRecord t;
        t.setSpecValue(section::Vehicle, 0, weight);
        // Every test gets the same Vehicle value "0" at index 4, which the "4:4 is 0" case matches
        // for all three.
        t.setSpecValue(section::Vehicle, 4, "0");
        t.testDate = date;
        t.texts.testComments = comments;
        ws.current = t;
        std::string path = (home.path() / "kvldata" / customer / name).string();
        std::filesystem::create_directories(home.path() / "kvldata" / customer);
        // ASSERT in this void helper ends add on a failed write. It ends add only, not the
        // constructor that called it.
        ASSERT_TRUE(writeConfigFile(ws, ConfigKind::Test, WriteMode::ChosenPath, path));
        // The .LAP name drops the four-character ".CFG"; its " 2 " content is matched by the
        // listing's "runCount": 2.
        testing::writeBytes(home.path() / "kvldata" / customer /
                                (name.substr(0, name.size() - 4) + ".LAP"),
                            " 2 \r\n");
    }
    std::string find(std::vector<std::string> args) {
        FindQuery q;
        std::string error;
        // EXPECT, so a refused query is reported while findJson still runs on the partly built
        // query.
        EXPECT_TRUE(parseFindArgs(args, ws.current.specs.layout(), q, error)) << error;
        return findJson(ws, q);
    }
};

bool lists(const std::string& json, const char* name) {
    // Matches the whole fileName field, so a name is not found merely because it appears in some
    // other field.
    return json.find(std::string("\"fileName\": \"") + name + "\"") != std::string::npos;
}

TEST(LibraryCommand, ListsCustomersAndTheirTests) {
    Library lib;
    std::string json = libraryJson(lib.ws, false);
    for (const char* part : {"\"name\": \"Jones\"", "\"name\": \"Smith\"", "\"runCount\": 2",
                             "\"date\": \"06/02/2026\""})
        EXPECT_NE(std::string::npos, json.find(part)) << part << "\n" << json;
    EXPECT_TRUE(lists(json, "Light.CFG"));
    EXPECT_EQ(std::string::npos, json.find("notes.txt"));
}

TEST(LibraryCommand, FindsTheTestsThatPassTheConditions) {
    Library lib;
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> found, notFound;
    };
    // 4:0 selects the weight set in add: Light 2800, Heavy 3400, Mid 3100. "between 3200 2900"
    // finds Mid, so the order of the bounds does not matter. In the --or case, Light passes eq
    // 2800 and Heavy passes both Hot and 3400 ≥ 3300. Mid begins with Hot but 3100 < 3300 fails,
    // so --and binds tighter than --or. "smith" finds Smith's tests, so the customer match ignores
    // case.
    const Case cases[] = {
        {{"--spec", "4:0", "atleast", "3000"}, {"Heavy.CFG", "Mid.CFG"}, {"Light.CFG"}},
        {{"--spec", "4:0", "between", "3200", "2900"}, {"Mid.CFG"}, {"Light.CFG", "Heavy.CFG"}},
        {{"--comments", "contains", "Hot", "--and", "--spec", "4:0", "atmost", "3200"},
         {"Mid.CFG"},
         {"Heavy.CFG", "Light.CFG"}},
        {{"--spec", "4:0", "eq", "2800", "--or", "--comments", "begins", "Hot", "--and", "--spec",
          "4:0", "atleast", "3300"},
         {"Light.CFG", "Heavy.CFG"},
         {"Mid.CFG"}},
        // Stored four-digit years and typed two-digit years are read alike.
        {{"--date", "between", "6/2/26", "06/01/2026"}, {"Light.CFG", "Heavy.CFG"}, {"Mid.CFG"}},
        {{"--date", "atmost", "05/31/26"}, {"Mid.CFG"}, {"Light.CFG", "Heavy.CFG"}},
        {{"--spec", "4:4", "is", "0", "--customer", "smith"},
         {"Light.CFG", "Heavy.CFG"},
         {"Mid.CFG"}},
    };
    for (const Case& c : cases) {
        std::string json = lib.find(c.args);
        for (const char* name : c.found)
            EXPECT_TRUE(lists(json, name)) << name << "\n" << json;
        for (const char* name : c.notFound)
            EXPECT_FALSE(lists(json, name)) << name << "\n" << json;
    }
}

TEST(LibraryCommand, RefusesMalformedConditions) {
    Library lib;
    // Each of these argument lists must be refused, and each must leave a non-empty reason.
    for (std::vector<std::string> args :
         {std::vector<std::string>{},
          {"--spec", "4"},
          {"--spec", "4:0", "contains", "x"},
          {"--spec", "4:0", "between", "1"},
          {"--comments", "atleast", "5"},
          {"--bogus"},
          {"--spec", "99:0", "eq", "1"},
          {"--date", "eq", "1", "--spec", "4:0", "eq", "1", "--spec", "4:1", "eq", "1", "--spec",
           "4:2", "eq", "1"}}) {
        FindQuery q;
        std::string error;
        EXPECT_FALSE(parseFindArgs(args, lib.ws.current.specs.layout(), q, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace kvl
