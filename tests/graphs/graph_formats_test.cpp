/*
 * Checks the graph format file in its two layouts, dyno and the other one, byte for byte and back
 * again. It also covers how the parser brings odd values into range and refuses a damaged file
 * without touching the format it is given. Formats are written, listed, read and deleted only
 * inside the GraphFormats folder, with names matched without regard to case. The panel tests use
 * PanelFixture, whose getter hands the panel the current graph and whose apply callback records
 * each format loaded into the graph, so every case can compare the applied format field by field
 * with one built from the file and the graph.
 */
#include "graphs/graph_formats.hpp"

#include "graphs/named_formats.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;

// Each field gets a distinct value that is not its default, so a field that is dropped or swapped
// on the way through the file shows up in the comparison.
GraphFormat sample() {
    GraphFormat f;
    f.fullView = false;
    GraphSettings& s = f.settings;
    s.xAxis = XAxis::Distance;
    s.runOrLap = 3;
    s.filtering = 1;
    s.graphType = 1;
    s.histogramIncrement = 2;
    s.histogramStart = -20;
    s.histogramEnd = 40;
    s.dynoChoice = 2;
    setFlag(s.selected, 1, true);
    setFlag(s.selected, 57, true);
    setFlag(s.selected, 100, true);
    f.xMaximum = 7250.5;
    f.xMinimum = 2000;
    f.yMaximum = 0.1 + 0.2; // needs all 17 digits to come back
    f.yMinimum = -1e-7;
    return f;
}

// Builds the expected block of selection flags: one CRLF line per position from 1 to
// kSelectionFlags, " 1" for the listed positions and " 0" for all others.
std::string flagLines(std::initializer_list<int> on) {
    std::string text;
    for (int p = 1; p <= kSelectionFlags; ++p)
        text += std::find(on.begin(), on.end(), p) != on.end() ? " 1\r\n" : " 0\r\n";
    return text;
}

// These are the four scales of sample() in the order xMaximum, xMinimum, yMaximum, yMinimum,
// written with enough digits to read back exactly.
const std::string kScaleLines = "7250.5\r\n2000\r\n0.30000000000000004\r\n-1e-07\r\n";

TEST(GraphFormatFile, BothLayoutsByteExactAndBack) {
    struct Case {
        bool dyno;
        std::string head;
    };
    // The two heads share their first four lines. After that, the non-dyno head carries the graph
    // type and the three histogram values, while the dyno head carries only the dyno choice.
    const Case cases[] = {
        {false, " 0\r\n 2\r\n 3\r\n 1\r\n 1\r\n 2\r\n-20\r\n 40\r\n"},
        {true, " 0\r\n 2\r\n 3\r\n 1\r\n 2\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = graphFormatText(sample(), c.dyno);
        EXPECT_EQ(c.head + flagLines({1, 57, 100}) + kScaleLines, text) << c.dyno;

        // Only what the layout holds is read; the rest keeps what the graph had.
        GraphFormat back;
        back.settings.lapList = "2, 4";
        back.settings.formatName = "Old";
        ASSERT_TRUE(parseGraphFormat(text, c.dyno, back)) << c.dyno;
        GraphFormat expected = sample();
        expected.settings.lapList = "2, 4";
        expected.settings.formatName = "Old";
        // Fields that a layout does not hold keep the defaults of the freshly made target, which
        // are 0 here.
        if (c.dyno) {
            expected.settings.graphType = 0;
            expected.settings.histogramIncrement = 0;
            expected.settings.histogramStart = 0;
            expected.settings.histogramEnd = 0;
        } else {
            expected.settings.dynoChoice = 0;
        }
        EXPECT_EQ(expected, back) << c.dyno;
        // Writing out what was read must give the same bytes, so nothing is lost on a second save.
        EXPECT_EQ(text, graphFormatText(back, c.dyno)) << c.dyno;
    }
}

TEST(GraphFormatFile, BlanksAndOddValuesAreReadIntoRange) {
    // The input uses LF line endings and padded numbers: "  1  " turns full view on, -4 for the
    // run or lap is brought up to 0, " 7 " as the first flag is read as 1, and the Y maximum is
    // written as 1e3.
    std::string text = "  1  \n 0\n-4\n2\n 0\n1\n0\n1000\n";
    text += " 7 \n";
    for (int p = 2; p <= kSelectionFlags; ++p)
        text += "0\n";
    text += " 6000 \n  500\n1e3\n-2.5  \n";
    GraphFormat f;
    ASSERT_TRUE(parseGraphFormat(text, false, f));
    EXPECT_TRUE(f.fullView);
    EXPECT_EQ(XAxis::Rpm, f.settings.xAxis);
    EXPECT_EQ(0, f.settings.runOrLap) << "a negative index is brought back into range";
    EXPECT_EQ(1000, f.settings.histogramEnd);
    EXPECT_EQ(1, f.settings.selected[0]) << "a flag is 0 or 1";
    EXPECT_EQ(6000, f.xMaximum);
    EXPECT_EQ(500, f.xMinimum);
    EXPECT_EQ(1000, f.yMaximum);
    EXPECT_EQ(-2.5, f.yMinimum);
}

TEST(GraphFormatFile, DamagedFilesAreRefusedWholly) {
    std::string whole = graphFormatText(sample(), false);
    // Cutting off the scale lines gives a text that stops right after the flags, from which the
    // truncated cases are made.
    std::string flags = whole.substr(0, whole.size() - kScaleLines.size());
    // Replaces only the first occurrence, so each damaged case differs from a good file in a
    // single place.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", " 0\r\n 2\r\n 3\r\n"},
        {"ends in the flags", flags.substr(0, flags.size() / 2)},
        {"no y minimum", flags + "7250.5\r\n2000\r\n0.3\r\n"},
        {"a word for a flag", replaced("-20\r\n 40\r\n 1\r\n", "-20\r\n 40\r\nyes\r\n")},
        {"a number with a tail", replaced("7250.5", "7250.5 ft")},
        {"a blank line", replaced("\r\n 3\r\n", "\r\n\r\n")},
        {"some other file", "[Scales]\r\nx=1\r\n"},
    };
    // Each damaged text must make the parse fail and leave the target exactly as it was, including
    // the format name, so no part of a bad file is applied.
    for (const auto& [what, text] : cases) {
        GraphFormat f = sample();
        f.settings.formatName = "Kept";
        EXPECT_FALSE(parseGraphFormat(text, false, f)) << what;
        GraphFormat unchanged = sample();
        unchanged.settings.formatName = "Kept";
        EXPECT_EQ(unchanged, f) << what;
    }
}

TEST(GraphFormatFiles, WriteListReadDeleteStayInTheFolder) {
    // In a Dyno program the file is written in the dyno layout.
    WorkspaceFixture f(ApplicationType::Dyno);
    ASSERT_TRUE(writeGraphFormat(f.ws, "zeta", sample()));
    ASSERT_TRUE(writeGraphFormat(f.ws, "Alpha", GraphFormat{}));
    EXPECT_EQ(graphFormatText(sample(), true), readBytes(f.home.path() / "GraphFormats" / "zeta"))
        << "the dyno layout in a dyno program";
    EXPECT_EQ((std::vector<std::string>{"Alpha", "zeta"}), listGraphFormats(f.ws));

    GraphFormat read;
    // The lookup finds "zeta" when asked for "ZETA", so names match without regard to case.
    ASSERT_TRUE(readGraphFormat(f.ws, "ZETA", read));
    EXPECT_EQ(2, read.settings.dynoChoice);
    EXPECT_EQ(sample().xMaximum, read.xMaximum);

    writeBytes(f.home.path() / "outside", graphFormatText(sample(), true));
    // Each name that leaves the folder is refused for reading, writing and deleting, even the one
    // that would lead back into GraphFormats. The file outside stays where it is, and nothing is
    // created under its name.
    for (const char* escaping : {"../outside", "..\\outside", "../GraphFormats/zeta", "/tmp/x"}) {
        EXPECT_FALSE(readGraphFormat(f.ws, escaping, read)) << escaping;
        EXPECT_FALSE(writeGraphFormat(f.ws, escaping, sample())) << escaping;
        EXPECT_FALSE(deleteGraphFormat(f.ws, escaping)) << escaping;
    }
    EXPECT_TRUE(fs::exists(f.home.path() / "outside"));
    EXPECT_FALSE(fs::exists(f.home.path() / "GraphFormats" / "outside"));

    EXPECT_TRUE(deleteGraphFormat(f.ws, "ALPHA"));
    // The second delete fails because the file is already gone, whatever the case of the name.
    EXPECT_FALSE(deleteGraphFormat(f.ws, "alpha"));
    EXPECT_EQ((std::vector<std::string>{"zeta"}), listGraphFormats(f.ws));
}

// ---------------------------------------------------------------- the panel

// The graph as it is: zoomed on RPM.
GraphFormat zoomedGraph() {
    GraphFormat g;
    g.fullView = false;
    g.settings.xAxis = XAxis::Rpm;
    g.settings.runOrLap = 1;
    g.settings.graphType = 0;
    g.settings.dynoChoice = 1;
    setFlag(g.settings.selected, 4, true);
    g.settings.lapList = "1, 2";
    g.settings.severalLaps = true;
    g.settings.formatName = "Before";
    g.xMaximum = 6000, g.xMinimum = 0, g.yMaximum = 100, g.yMinimum = 0;
    return g;
}

// A file zoomed on RPM, with other settings and scales than the graph.
GraphFormat zoomedFile() {
    GraphFormat f;
    f.fullView = false;
    f.settings.xAxis = XAxis::Rpm;
    f.settings.runOrLap = 2;
    f.settings.filtering = 3;
    f.settings.graphType = 2;
    f.settings.histogramIncrement = 1;
    f.settings.histogramStart = 2000;
    f.settings.histogramEnd = 7000;
    f.settings.dynoChoice = 3;
    setFlag(f.settings.selected, 9, true);
    f.xMaximum = 5000, f.xMinimum = 2000, f.yMaximum = 50, f.yMinimum = 10;
    return f;
}

// The getter returns the graph by value each time it is called, so a test may change graph after
// the panel is built. Every format the panel applies is appended to applied.
struct PanelFixture : WorkspaceFixture {
    explicit PanelFixture(ApplicationType type = ApplicationType::DragRacing)
        : WorkspaceFixture(type) {}
    GraphFormat graph = zoomedGraph();
    std::vector<GraphFormat> applied;
    GraphFormatsPanel panel{ws, [this] { return graph; },
                            [this](const GraphFormat& g) { applied.push_back(g); }};
};

TEST(GraphFormatsPanel, OpenMakesTheFolderAndPreselectsTheCurrentName) {
    PanelFixture f;
    f.panel.open();
    EXPECT_TRUE(f.panel.visible());
    EXPECT_TRUE(fs::is_directory(f.home.path() / "GraphFormats"));
    EXPECT_TRUE(f.panel.names().empty());

    ASSERT_TRUE(writeGraphFormat(f.ws, "Launch", zoomedFile()));
    ASSERT_TRUE(writeGraphFormat(f.ws, "Cruise", zoomedFile()));
    // The current format name is matched to a saved file without regard to case, and the panel
    // shows the file's own spelling.
    f.graph.settings.formatName = "LAUNCH";
    f.panel.open();
    EXPECT_EQ((std::vector<std::string>{"Cruise", "Launch"}), f.panel.names());
    EXPECT_EQ("Launch", f.panel.name());
    EXPECT_EQ("Pick which Axes Scales to keep from check boxes above", f.panel.status());
    EXPECT_TRUE(f.applied.empty()) << "opening loads nothing into the graph";
}

TEST(GraphFormatsPanel, ChoosingTellsWhatTheFormatWouldDo) {
    struct Case {
        bool graphFullView, useSavedView, fileFullView;
        XAxis fileAxis;
        const char* status;
        bool xEnabled, yEnabled;
    };
    // For example, the first case has a graph in full view and does not use the saved view, so the
    // saved scales would not apply and both keep boxes are disabled. When only the X axis differs,
    // only the X box is disabled.
    const char* pick = "Pick which Axes Scales to keep from check boxes above";
    const Case cases[] = {
        {true, false, false, XAxis::Rpm,
         "Current Graph Format is Auto-Scaled, saved scales will have no effect", false, false},
        {true, true, true, XAxis::Rpm, "Picked Graph Format is Auto-Scaled", false, false},
        {false, false, true, XAxis::Rpm, "Picked Graph Format is Auto-Scaled", false, false},
        {false, false, false, XAxis::Rpm, pick, true, true},
        {true, true, false, XAxis::Rpm, pick, true, true},
        {false, false, false, XAxis::Time, "X Axis Data Types don't match", false, true},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        GraphFormat file = zoomedFile();
        file.fullView = c.fileFullView;
        file.settings.xAxis = c.fileAxis;
        ASSERT_TRUE(writeGraphFormat(f.ws, "Picked", file));
        f.graph.fullView = c.graphFullView;
        f.panel.open();
        f.panel.setUseSavedView(c.useSavedView);
        // Choosing only previews a format; nothing is applied until OK.
        f.panel.choose(0);
        EXPECT_EQ("Picked", f.panel.name());
        EXPECT_EQ(c.status, f.panel.status()) << c.status;
        EXPECT_EQ(c.xEnabled, f.panel.xEnabled()) << c.status;
        EXPECT_EQ(c.yEnabled, f.panel.yEnabled()) << c.status;
        EXPECT_TRUE(f.applied.empty());
    }
}

TEST(GraphFormatsPanel, TickingTheViewBoxAfterChoosingUpdatesTheStatus) {
    PanelFixture f;
    f.graph.fullView = true;
    ASSERT_TRUE(writeGraphFormat(f.ws, "Picked", zoomedFile()));
    f.panel.open();
    f.panel.choose(0);
    EXPECT_FALSE(f.panel.yEnabled());
    // Ticking the box after choosing recomputes the status and the enabling. Here, a full-view
    // graph with the saved view used turns the Y box on.
    f.panel.setUseSavedView(true);
    EXPECT_EQ("Pick which Axes Scales to keep from check boxes above", f.panel.status());
    EXPECT_TRUE(f.panel.yEnabled());
}

TEST(GraphFormatsPanel, OkTakesSettingsFromTheFileAndScalesAsTheBoxesSay) {
    struct Case {
        const char* what;
        bool graphFullView, fileFullView, keepX, keepY, useSavedView;
        XAxis fileAxis;
        bool fullView;
        bool savedX, savedY; // the file's scales, else the graph's
    };
    // savedX and savedY say whose scales end up in the result. Keeping X or Y takes the graph's
    // scales for that axis. Whenever the result is in full view, the X scales are the graph's. An
    // X axis that differs from the graph's also forces full view while the Y scales still come
    // from the file.
    const Case cases[] = {
        {"zoomed onto zoomed", false, false, false, false, false, XAxis::Rpm, false, true, true},
        {"keep x", false, false, true, false, false, XAxis::Rpm, false, false, true},
        {"keep y", false, false, false, true, false, XAxis::Rpm, false, true, false},
        {"keep both", false, false, true, true, false, XAxis::Rpm, false, false, false},
        {"zoomed onto full view", false, true, false, false, false, XAxis::Rpm, true, false, false},
        {"full view stays", true, false, false, false, false, XAxis::Rpm, true, false, false},
        {"saved view asked for", true, false, false, false, true, XAxis::Rpm, false, true, true},
        {"other x axis", false, false, false, false, false, XAxis::Time, true, false, true},
        {"other x axis, saved view", true, false, false, false, true, XAxis::Time, true, false,
         true},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        GraphFormat file = zoomedFile();
        file.fullView = c.fileFullView;
        file.settings.xAxis = c.fileAxis;
        ASSERT_TRUE(writeGraphFormat(f.ws, "Saved", file));
        f.graph.fullView = c.graphFullView;
        f.panel.open();
        f.panel.setKeepX(c.keepX);
        f.panel.setKeepY(c.keepY);
        f.panel.setUseSavedView(c.useSavedView);
        // The name is given in lower case while the file is "Saved", which shows that OK also
        // loads without regard to case and stores the name as it was typed.
        f.panel.setName("saved");
        ASSERT_TRUE(f.panel.ok()) << c.what;
        EXPECT_FALSE(f.panel.visible()) << c.what;
        ASSERT_EQ(1u, f.applied.size()) << c.what;
        const GraphFormat& got = f.applied[0];

        GraphFormat expected = file;
        expected.fullView = c.fullView;
        // The lap list and the several-laps flag are not in the file, so they stay as they were in
        // the graph.
        expected.settings.lapList = "1, 2";
        expected.settings.severalLaps = true;
        expected.settings.dynoChoice = 1; // not in this layout
        expected.settings.formatName = "saved";
        const GraphFormat& x = c.savedX ? file : f.graph;
        const GraphFormat& y = c.savedY ? file : f.graph;
        expected.xMaximum = x.xMaximum, expected.xMinimum = x.xMinimum;
        expected.yMaximum = y.yMaximum, expected.yMinimum = y.yMinimum;
        EXPECT_EQ(expected, got) << c.what;
    }
}

TEST(GraphFormatsPanel, DynoFormatKeepsTheGraphTypeOfTheGraph) {
    PanelFixture f(ApplicationType::Dyno);
    ASSERT_TRUE(writeGraphFormat(f.ws, "Pull", zoomedFile()));
    f.graph.settings.graphType = 0;
    f.panel.open();
    f.panel.setName("Pull");
    ASSERT_TRUE(f.panel.ok());
    // The dyno layout holds the dyno choice, so it comes from the file, while the graph type and
    // histogram fields, which that layout lacks, stay as they were in the graph.
    EXPECT_EQ(3, f.applied.at(0).settings.dynoChoice);
    EXPECT_EQ(0, f.applied.at(0).settings.graphType);
    EXPECT_EQ(0, f.applied.at(0).settings.histogramEnd);
}

TEST(GraphFormatsPanel, MissingAndDamagedFilesAreToldAndThePanelStaysUsable) {
    PanelFixture f;
    ASSERT_TRUE(writeGraphFormat(f.ws, "Good", zoomedFile()));
    writeBytes(f.home.path() / "GraphFormats" / "Broken", " 1\r\n 0\r\nnot a format\r\n");
    f.panel.open();
    ASSERT_EQ((std::vector<std::string>{"Broken", "Good"}), f.panel.names());

    const std::string damaged =
        "The Graph Format Broken can not be used: its file is damaged.  Save it again, or delete "
        "it.";
    f.dialogs.expectExactly(damaged);
    // Choosing the damaged file shows the message, empties the status and disables the keep boxes.
    // The panel stays open so that another format can still be picked.
    f.panel.choose(0);
    EXPECT_EQ("", f.panel.status());
    EXPECT_FALSE(f.panel.yEnabled());
    f.dialogs.expectExactly(damaged);
    EXPECT_FALSE(f.panel.ok());
    EXPECT_TRUE(f.panel.visible());

    f.panel.setName("Gone");
    f.dialogs.expectExactly("File appears to be missing.");
    EXPECT_FALSE(f.panel.ok());

    // With an empty name no dialog is expected and nothing is applied.
    f.panel.setName("");
    EXPECT_FALSE(f.panel.ok()) << "no name: nothing to load";
    EXPECT_TRUE(f.applied.empty());

    // After the failures, choosing the good file still works and applies exactly once.
    f.panel.choose(1);
    EXPECT_EQ("Pick which Axes Scales to keep from check boxes above", f.panel.status());
    EXPECT_TRUE(f.panel.ok());
    EXPECT_EQ(1u, f.applied.size());
    EXPECT_TRUE(f.dialogs.done());
}

TEST(GraphFormatsPanel, SaveMessages) {
    struct Case {
        const char* what;
        std::string name;
        bool exists;
        Answer overwrite;
        std::vector<std::string> messages;
        bool saved;
    };
    auto overwrite = [](const std::string& name) {
        return "This name:\n" + name +
               "\nAlready exists.  Do you want to use this name anyway and overwrite the current "
               "Graph Format Settings saved to this name?";
    };
    // The spaces around " Launch " are trimmed before saving. "launch" matches the existing
    // "Launch" without regard to case and brings up the overwrite question. Answering No leaves
    // the old file and adds the hint to try another name.
    const Case cases[] = {
        {"empty",
         "  ",
         false,
         Answer::No,
         {"You must enter some type of name before a Graph Format can be saved."},
         false},
        {"escaping", "../Launch", false, Answer::No, {kFormatNameRefused}, false},
        {"special", "Lau:nch", false, Answer::No, {kFormatNameRefused}, false},
        {"new", " Launch ", false, Answer::No, {}, true},
        {"kept",
         "launch",
         true,
         Answer::No,
         {overwrite("launch"), "Try entering a different name."},
         false},
        {"overwritten", "Launch", true, Answer::Yes, {overwrite("Launch")}, true},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        if (c.exists) {
            ASSERT_TRUE(writeGraphFormat(f.ws, "Launch", GraphFormat{}));
        }
        f.panel.open();
        f.panel.setName(c.name);
        for (const std::string& m : c.messages) {
            // Only the overwrite question has a title and takes the case's answer; every other
            // message is answered with Ok.
            bool question = m.starts_with("This name:");
            f.dialogs.expectExactly(m, question ? c.overwrite : Answer::Ok,
                                    question ? std::optional<std::string>("Name Already Exists")
                                             : std::nullopt);
        }
        EXPECT_EQ(c.saved, f.panel.save()) << c.what;
        EXPECT_TRUE(f.dialogs.done()) << c.what;
        GraphFormat read;
        bool present = readGraphFormat(f.ws, "Launch", read);
        EXPECT_EQ(c.saved || c.exists, present) << c.what;
        if (present) {
            // A saved file carries the graph's X maximum (6000 in zoomedGraph), while a file that
            // was only kept still holds the default 0 from GraphFormat{}.
            EXPECT_EQ(c.saved ? f.graph.xMaximum : 0, read.xMaximum) << c.what;
        }
        EXPECT_EQ(present ? std::vector<std::string>{"Launch"} : std::vector<std::string>{},
                  f.panel.names())
            << c.what;
        // No case may write a file outside the GraphFormats folder.
        EXPECT_FALSE(fs::exists(f.home.path() / "Launch")) << c.what;
    }
}

TEST(GraphFormatsPanel, DeleteAsksFirst) {
    for (Answer answer : {Answer::No, Answer::Yes}) {
        PanelFixture f;
        ASSERT_TRUE(writeGraphFormat(f.ws, "Old Runs", zoomedFile()));
        f.panel.open();
        f.panel.choose(0);
        f.dialogs.expectExactly("Do you want to permanently delete Old Runs ?", answer,
                                "Delete Format?");
        EXPECT_EQ(answer == Answer::Yes, f.panel.remove());
        // Answering No keeps the file, the list entry and the chosen name, while Yes removes all
        // three.
        EXPECT_EQ(answer == Answer::Yes ? "" : "Old Runs", f.panel.name());
        EXPECT_EQ(answer == Answer::Yes, f.panel.names().empty());
        EXPECT_EQ(answer == Answer::Yes, listGraphFormats(f.ws).empty());
    }
}

} // namespace
} // namespace kvl
