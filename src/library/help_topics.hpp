#pragma once
// Help topics: the numbers the screens' Help commands ask for (their pages are in app/help_pages),
// and the way a screen below the program shell opens one.

#include "library/workspace.hpp"

namespace kvl {

namespace help_topic {
inline constexpr int MainScreen = 500, BasicWindows = 505, GraphMenu = 510, ReportMenu = 520,
                     GraphScreen = 530, ReportScreen = 540, Download = 550, CurrentReadings = 555,
                     WeatherStation = 560, LoggerSpecs = 565, Preferences = 568, SpecScreen = 570,
                     DynoSpecs = 575, HistoryLog = 585, Filter = 586, BoxError = 590, Warning = 591;
}

// The help window on `topic` where the shell installed one; elsewhere (the command line) the
// user is told it is not available.
inline void showHelpTopic(Workspace& ws, int topic) {
    if (ws.showHelp)
        ws.showHelp(topic);
    else
        ws.dialogs.inform(kNotYetAvailable);
}

} // namespace kvl
