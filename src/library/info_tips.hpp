#pragma once
// Info tips of the beginner level: an explanation shown once while its message flag is 0. Its
// window has "OK", "No", "Help" and "Don't show this again"; "OK" and "No" set the flag to 2 when
// the box is ticked, else to 1, which lasts until the next start.

#include <optional>
#include <string>

namespace kvl {

struct Workspace;

// Message flags (positions in Workspace::messageFlags) of the tips.
namespace message_flag {
inline constexpr int Introduction = 0, CfgExtension = 1, CopiedWithTest = 2;
inline constexpr int GraphScreen = 3, GraphSingleTest = 4, GraphMultipleTests = 5,
                     GraphDualCursors = 6, GraphTimeAlign = 7, GraphComments = 8;
inline constexpr int SpecScreens = 9;
// The start-up's own messages sit at the end, away from the screens' tips.
inline constexpr int StartWarning = 38, BeginnerHelp = 39;
} // namespace message_flag

struct InfoTipText {
    std::string text;
    std::string title = "Help";
    bool question = false; // "OK" means yes, "No" no
};

// What the user did in the tip window.
struct InfoTipAnswer {
    bool ok = true;
    bool dontShowAgain = false;
};

// The desktop's tip window; the program shell installs one in the workspace.
class InfoTipWindow {
  public:
    virtual ~InfoTipWindow() = default;
    virtual InfoTipAnswer show(Workspace& ws, int flag, const InfoTipText& tip) = 0;
};

class InfoTip {
  public:
    static constexpr const char* kHelpText =
        "This message will not display again until you restart the program just by clicking on "
        "'OK'.\n\nClick on 'Don't show this again' and then on 'OK' to never show this message "
        "again, even when you restart the program.\n\nYou can restart the displaying of these "
        "help tips by clicking on 'Preferences' at the top of the Main Screen and then clicking "
        "on 'Restart Displaying Help Tips'.";

    InfoTip(Workspace& ws, int flag) : ws_(ws), flag_(flag) {}
    bool shouldShow() const;
    void close(bool dontShowAgain);
    void help();

  private:
    Workspace& ws_;
    int flag_;
};

// Shows the tip of `flag` when its flag is 0: in the workspace's tip window, which sets the flag;
// without one (command line, tests) as a plain message that leaves the flag alone. Nothing when
// the tip is not shown, else whether the user answered "OK".
std::optional<bool> showInfoTip(Workspace& ws, int flag, const InfoTipText& tip);

// At start-up the tips closed without "Don't show this again" are shown again.
void restartSessionTips(Workspace& ws);

} // namespace kvl
