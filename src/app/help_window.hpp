#pragma once
// The help window's logic: a topic and its page, "Next Screen" and "Last (previous) Screen" kept
// within the topic's pages.

#include "app/help_pages.hpp"

namespace kvl {

class HelpWindow {
  public:
    // An unknown topic shows an empty page.
    HelpWindow(const Workspace& ws, int topic, int section = 0);

    const HelpPage& page() const { return page_; }
    int pageNumber() const { return pageNumber_; }
    void next();
    void previous();

  private:
    void load();

    const Workspace& ws_;
    const HelpTopic* topic_;
    int section_;
    int pageNumber_ = 0;
    HelpPage page_;
};

// An info tip of the beginner level: shown once while its message flag is 0; "OK" and "No" set the
// flag to 2 when "Don't show this again" is ticked, else to 1, which lasts until the next start.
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

// At start-up the tips closed without "Don't show this again" are shown again.
void restartSessionTips(Workspace& ws);

} // namespace kvl
