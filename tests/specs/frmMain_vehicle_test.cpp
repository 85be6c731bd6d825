// "Vehicle" as the main screen opens it, on an example of each application type.

#include "app/program_folder.hpp"
#include "app/screens/frmMain.hpp"
#include "app/startup.hpp"
#include "platform/qt/qt_text.hpp"
#include "specs/screens/frmSpecs.hpp"
#include "specs/vehicle_transmission.hpp"

#include "support/examples.hpp"
#include "support/modal_steps.hpp"
#include "support/program_fixture.hpp"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kvl {
namespace {

using namespace vehicle_spec;

// Seeds the program folder, copies the given example as "Run" for its application type, and opens
// it as the start test.
struct ExampleProgram : testing::ProgramFixture {
    explicit ExampleProgram(const testing::TypedExample& example)
        : testing::ProgramFixture(example.type) {
        std::string error;
        EXPECT_TRUE(seedProgramFolder(home.path(), KORVALOG_DATA_DIR, error)) << error;
        const std::string path = testing::copyExample(home.path(), example.name, "Run");
        EXPECT_TRUE(openStartTest(program, path));
        ws.messageFlags.fill(2); // no introductions
    }
};

// Saves a PNG only when KVL_SCREENSHOTS is set.
void keepPicture(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KVL_SCREENSHOTS"))
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

TEST(VehicleFromTheMainScreen, OpensOnEachApplicationTypeAndSavesTheTest) {
    // Each example carries its own type, so every application type opens the Vehicle screen once.
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        SCOPED_TRACE(example.name);
        ExampleProgram f(example);
        frmMain window(f.program);
        window.setAskOnClose(false);

        testing::ModalSteps steps;
        steps.on<frmSpecs>([&](frmSpecs& view) {
            EXPECT_TRUE(view.windowTitle().startsWith("Vehicle Specs   [ "));
            QStringList frames;
            for (QGroupBox* box : view.findChildren<QGroupBox*>())
                frames << box->title();
            EXPECT_TRUE(frames.contains("Body") && frames.contains("Transmission"));
            auto* transmission = view.findChild<QComboBox*>("entry8");
            ASSERT_NE(nullptr, transmission);
            // The transmission list must hold more than kFirstExampleTransmission entries, meaning
            // the example transmissions were added.
            EXPECT_GT(transmission->count(), kFirstExampleTransmission) << "with the examples";
            auto* weight = view.findChild<QLineEdit*>("entry0");
            ASSERT_NE(nullptr, weight);
            // setText alone is programmatic, so textEdited is emitted by hand for the screen to
            // take the new weight.
            weight->setText("2950");
            emit weight->textEdited(weight->text());
            keepPicture(view, std::string("vehicle_specs_") + example.name);
            view.pressBack();
        });
        window.run(Command::Vehicle);
        EXPECT_TRUE(steps.done());
        EXPECT_EQ("2950", f.ws.current.specValue(section::Vehicle, Weight));
        // testChanged is false after back, so the test was saved to its path.
        EXPECT_FALSE(f.ws.current.testChanged) << "saved to its own path";
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(VehicleFromTheMainScreen, TitleFollowsTheOpenedExampleVehicle) {
    ExampleProgram f(testing::kExampleOfEachType[0]);
    frmMain window(f.program);
    window.setAskOnClose(false);
    // The file dialog titled "Open a File" is answered with the Street Car file in XVehicle.
    const auto example = f.home.path() / "XVehicle" / "Street Car";
    f.dialogs.expectFile("Open a File", example.string());

    testing::ModalSteps steps;
    steps.on<frmSpecs>([&](frmSpecs& view) {
        auto* openExample = view.findChild<QAction*>("menu3");
        ASSERT_NE(nullptr, openExample);
        EXPECT_EQ("Open &Example", openExample->text().toStdString());
        // The title must differ before Open Example, so the later match shows the opened file's
        // name.
        EXPECT_NE("Vehicle Specs   [ Street Car ]", view.windowTitle().toStdString());
        openExample->trigger();
        EXPECT_EQ("Vehicle Specs   [ Street Car ]", view.windowTitle().toStdString());
        // After opening, the weight row must show the weight now stored in the current test.
        EXPECT_EQ(q(f.ws.current.specValue(section::Vehicle, Weight)),
                  view.findChild<QLineEdit*>("entry0")->text())
            << "the rows show the opened vehicle";
        view.pressBack();
    });
    window.run(Command::Vehicle);
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
