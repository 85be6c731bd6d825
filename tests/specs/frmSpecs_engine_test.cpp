// The engine screens' windows on an example of each application type.

#include "specs/screens/frmSpecs.hpp"

#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "specs/engine_log_book_screen.hpp"
#include "specs/engine_specs_screen.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kvl {
namespace {

using testing::WorkspaceFixture;
namespace fs = std::filesystem;

// Opens an example test of the given application type on a program folder that holds recursive
// copies of the supplied TEXT and COMBO folders. A failed read is reported by EXPECT_TRUE, which
// does not stop the calling test.
struct ExampleFixture : WorkspaceFixture {
    explicit ExampleFixture(const testing::TypedExample& example) : WorkspaceFixture(example.type) {
        // No overwrite option is passed, so fs::copy throws if a copied file already exists in the
        // fixture's home.
        for (const char* folder : {"TEXT", "COMBO"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, home.path() / folder,
                     fs::copy_options::recursive);
        // copyExample returns the path of the copied example, and that path is then read as a test
        // to open.
        const std::string path = testing::copyExample(home.path(), example.name);
        EXPECT_TRUE(readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    }
};

// Saves a screenshot only when the KVL_SCREENSHOTS environment variable is set; when it is unset
// this does nothing. For example, folder "shots" and name "engine_specs_X" give
// "shots/engine_specs_X.png".
void keepPicture(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KVL_SCREENSHOTS"))
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// findChildren searches recursively by default, so nested frames are included. The tests then
// check captions with contains(), whatever the order.
QStringList frames(QWidget& window) {
    QStringList titles;
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        titles << box->title();
    return titles;
}

// For each example type, the engine specs are preset, the screen is opened, and its frames,
// computed volume and buttons are checked. A customer name and two comment lines are then typed,
// and after Back both must be found in the test record.
TEST(frmSpecsEngine, EngineSpecsOfEachApplicationType) {
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        SCOPED_TRACE(example.name);
        ExampleFixture f(example);
        // With these three values the displacement is pi/4 × 4² × 3.48 × 8 ≈ 349.85 cubic inches.
        // The volume label is expected to read this as "350 cid".
        f.ws.current.setSpecValue(section::Engine, engine_spec::Bore, "4");
        f.ws.current.setSpecValue(section::Engine, engine_spec::Stroke, "3.48");
        f.ws.current.setSpecValue(section::Engine, engine_spec::Cylinders, "8");
        // The specs are set before the screen and window are built, so both start from these
        // values.
        EngineSpecsScreen screen(f.ws);
        frmSpecs view(screen.screen());
        view.show();
        // processEvents lets the shown window run its pending layout and show events before its
        // children are inspected.
        QApplication::processEvents();
        // Only the start of the title is fixed here; the text after "[ " is not checked.
        EXPECT_TRUE(view.windowTitle().startsWith("Engine Specs   [ "));
        const QStringList titles = frames(view);
        for (const char* frame :
             {"General Engine Notes", "Engine # and Comments", kEngineVolumesCaption})
            EXPECT_TRUE(titles.contains(frame)) << frame;
        auto* volume = view.findChild<QLabel*>("entry-1");
        ASSERT_TRUE(volume);
        EXPECT_EQ("350 cid", volume->text().toStdString());
        // Comparing with engineLogBookKept checks both sides: the calculator button must be
        // present where the type keeps a log book and absent where it does not.
        EXPECT_EQ(engineLogBookKept(example.type),
                  view.findChild<QPushButton*>("button34") != nullptr)
            << "the calculators are the log book's";
        EXPECT_NE(nullptr, view.findChild<QPushButton*>("button24")) << "the engine number";

        // The customer list takes a typed name.
        auto* customer = view.findChild<QComboBox*>("entry40");
        // The typed name must reach screen row 40 (found through rowOf) as it is typed, before
        // Back is pressed.
        ASSERT_TRUE(customer && customer->isEditable());
        customer->setFocus();
        customer->lineEdit()->selectAll();
        QTest::keyClicks(customer->lineEdit(), "Ace Engines");
        EXPECT_EQ("Ace Engines", screen.screen().row(screen.screen().rowOf(40)).text);

        // Comments keep the files' line ends; Enter makes a new line there.
        auto* comments = view.findChild<QPlainTextEdit*>("entry-6");
        // Return typed in the plain text edit inserts a line break. After Back the record is
        // expected to hold it as "\r\n".
        ASSERT_TRUE(comments);
        comments->setFocus();
        QTest::keyClicks(comments, "New cam");
        QTest::keyClick(comments, Qt::Key_Return);
        QTest::keyClicks(comments, "Fresh rings");
        // Focus stays in the comments after Return. This differs from line edits, where Return
        // moves focus to the next entry.
        EXPECT_TRUE(comments->hasFocus());

        keepPicture(view, std::string("engine_specs_") + example.name);
        // Clearing the test path means Back stores into the record without saving a file.
        f.ws.current.testPath.clear();
        view.pressBack();
        EXPECT_EQ("Ace Engines", f.ws.current.specValue(section::Engine, engine_spec::Customer));
        EXPECT_EQ("New cam\r\nFresh rings", f.ws.current.texts.engineComments);
        EXPECT_TRUE(f.dialogs.done());
    }
}

// Only types that keep an engine log book are run. The fuel system is preset to 0, which hides the
// third jet row. Choosing index 1 through the signal shows that row, and Back must then store "1".
TEST(frmSpecsEngine, EngineLogBookShowsItsFourCategoriesAndTheJetRowsOfItsCarburetor) {
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        if (!engineLogBookKept(example.type)) continue;
        SCOPED_TRACE(example.name);
        ExampleFixture f(example);
        f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::FuelSystem, "0");
        EngineLogBookScreen screen(f.ws);
        frmSpecs view(screen.screen());
        view.show();
        QApplication::processEvents();
        EXPECT_EQ("Engine Log Book", view.windowTitle().toStdString());
        const QStringList titles = frames(view);
        // Qt reads a single & in a title as a mnemonic marker, so "&&" is the title text that
        // displays one ampersand.
        for (const char* frame :
             {"Fuel Metering", "Mechanical Checks", "Other Checks", "RPMS && Revs"})
            EXPECT_TRUE(titles.contains(frame)) << frame;
        auto* thirdRowJet = view.findChild<QLineEdit*>("entry3");
        ASSERT_TRUE(thirdRowJet);
        EXPECT_FALSE(thirdRowJet->isVisible()) << "a single four-barrel has two rows";
        auto* fuelSystem = view.findChild<QComboBox*>("entry0");
        ASSERT_TRUE(fuelSystem);
        fuelSystem->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt emits only on a user's choice.
        // Emitting it by hand runs the screen's handler the way a pick from the list would.
        emit fuelSystem->activated(1); // two four-barrels
        EXPECT_TRUE(thirdRowJet->isVisible());
        EXPECT_NE(nullptr, view.findChild<QPushButton*>("button79")) << "valve lift";
        keepPicture(view, std::string("engine_log_book_") + example.name);
        f.ws.current.testPath.clear();
        view.pressBack();
        EXPECT_EQ("1", f.ws.current.specValue(section::EngineLog, engine_log_spec::FuelSystem));
        EXPECT_TRUE(f.dialogs.done());
    }
}

} // namespace
} // namespace kvl
