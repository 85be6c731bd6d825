#pragma once
// The support commands of the Help menu: the recent-changes document in a text viewer, the
// current test sent by e-mail, and remote assistance as far as this platform offers it.

#include <array>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;
class Launcher;

inline constexpr std::array<const char*, 2> kSupportAddresses = {"support@orvanta.example",
                                                                 "service@orvanta.example"};
inline constexpr const char* kNoViewer = "An appropriate viewer was not found on your system.";

// Copies "readme.doc" to "readme1.doc" in the program folder, says how to come back and shows
// the copy in the program's own document window: the document is plain text, which the desktop
// would hand to a word processor by its extension, if to anything. False (after kNoViewer) when
// no window can show it.
bool showRecentChanges(Workspace& ws);

// "Display Sensor Tips": the program folder's "TEXT\SensorTips.txt" in the document window,
// which can print it. False when the file is missing or nothing can show it.
bool showSensorTips(Workspace& ws);

// The "Email To:" window's logic.
class EmailScreen {
  public:
    static constexpr const char* kTitle = "Email To:";

    explicit EmailScreen(Workspace& ws);

    std::vector<std::string> addresses() const;
    int chosen = 0;
    std::string message;

    std::string subject() const;
    // The test's three files: folder + base name + ".cfg", ".dat", ".lap", found in any case.
    std::vector<std::string> attachments() const;
    // Hands the message to the system's mail client with the files attached; when that is not
    // possible, shows the message and the files so the user can send them. True when sent on.
    bool send(Launcher& launcher);

  private:
    Workspace& ws_;
};

// Remote assistance: this platform has no such tool; the user is told what to do instead.
void askForRemoteAssistance(Workspace& ws);

} // namespace kvl
