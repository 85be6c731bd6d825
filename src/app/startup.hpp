#pragma once
// Start-up and shut-down of the program: restoring the settings and the last test, the floppy/CD
// captions, the beginner's message, and the quit question with its saves.

#include "platform/user_dialogs.hpp"

#include <functional>
#include <string>

namespace kvl {

class Program;

inline constexpr const char* kBeginnerTitle = "Beginner Level Help";
inline constexpr const char* kBeginnerMessage =
    "You can select Experienced User (turn off Beginner Level) at any time by clicking on "
    "Preferences shown at the top of the Main Menu.  However, until you are VERY comfortable with "
    "the program, we recommend you DO NOT do this.\nThe program is set to 'Beginner User', which "
    "is very helpful if you are new to this program or computers.  Some features will be hidden "
    "to make the program less confusing, and more information messages will be given to "
    "familiarize you with the program.";
inline constexpr const char* kQuitQuestion = "Quit Korvalog Data Analyzer ?";
// When the test's changes could not be written on the way out: No keeps the program open.
inline std::string unsavedQuitQuestion(const std::string& testName) {
    return "Your changes to " + testName +
           " were not saved.\n\nQuit anyway and lose them?  (Answer No to stay and save them "
           "with Save As.)";
}

// Reads the program configuration and the preferences, deletes the clean-shutdown marker.
void loadProgramSettings(Program& program);

// The test to open at start-up: history entry 0; the same file name in the library folder of the
// same last-folder name; history entries 1 to 24 (the first one found moves to the top); the first
// test of the examples written by the running application type, else their first test; the same
// in "My-Tests" when there are no examples. The chosen path becomes history entry 0 (empty when
// the library holds no test).
std::string chooseStartTest(Program& program);

// The floppy/CD drive from the preferences: a drive number outside A-Z is reset to A. The
// captions of the two commands, which name the drive's folder.
struct RemovableCaptions {
    std::string root;
    std::string open, save;
};
RemovableCaptions setRemovableDrive(Program& program);

// Opens the chosen test into the current test (its run/lap index as well) and refreshes history
// entry 0 from it; false when there was none or it could not be read.
bool openStartTest(Program& program, const std::string& path);

// The whole start-up without the windows: settings, marker, the test, the drive captions.
struct StartResult {
    std::string testPath; // empty: no test open
    RemovableCaptions drive;
    bool showBeginnerMessage = false;
};
StartResult startApplication(Program& program);

// The beginner's message, at the beginner level, as a tip the user can switch off.
void showBeginnerMessage(Program& program);

// The text of 7 / 3 as the program writes numbers ("##.000"); a comma in it means the files would
// be written wrongly (never here: numbers are always written with a period).
std::string decimalSeparatorSample();
bool decimalSeparatorIsComma();

// The splash screen of the start: the program's name and version; it closes itself after
// kShowMilliseconds and then the main window is enabled.
struct SplashScreen {
    static constexpr int kShowMilliseconds = 1500;
    static constexpr const char* kProgramName = "Korvalog Analyzer";
    static constexpr const char* kVersion = "Version 3.2";
};

// The screen "Critical Problem Encountered", once per run after the warning text, when numbers
// come out with a decimal comma. The sample is given, so the screen can be shown and tested
// although the program's own numbers never have a comma.
class CriticalProblemScreen {
  public:
    static constexpr const char* kTitle = "Critical Problem Encountered";
    enum class Outcome { Continue, StopProgram };

    explicit CriticalProblemScreen(std::function<std::string()> sample = decimalSeparatorSample)
        : sample_(std::move(sample)) {}

    // True once per run when the sample holds a comma.
    bool shouldShow();
    static std::string text();
    Outcome cancel() const { return Outcome::Continue; }
    Outcome stopProgramNow() const { return Outcome::StopProgram; }

  private:
    std::function<std::string()> sample_;
    bool shown_ = false;
};

// The quit question and what follows Yes: the comment box's text kept in the test, the test saved
// under its own path when its file does not hold it yet, the settings and the marker written.
// False: the user stays.
bool exitApplication(Program& program, const std::string& commentBoxText);

} // namespace kvl
