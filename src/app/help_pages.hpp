#pragma once
// Help pages: plain text files "TEXT\" + stem + page + ".txt" of the program folder. Line 1 is the
// window title; the text follows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

struct HelpTopic {
    int number;
    std::string_view stem; // topic 570 adds the spec section number and "-"
    int lastPage;
};

// Topic numbers of the screens that have a Help button.
namespace help_topic {
inline constexpr int MainScreen = 500, GraphMenu = 510, ReportMenu = 520, GraphScreen = 530,
                     ReportScreen = 540, Download = 550, CurrentReadings = 555,
                     WeatherStation = 560, LoggerSpecs = 565, Preferences = 568, SpecScreen = 570,
                     DynoSpecs = 575, HistoryLog = 585, BoxError = 590, Warning = 591;
}

const std::vector<HelpTopic>& helpTopics();
const HelpTopic* findHelpTopic(int number);

// The file of a page; the section is used by the spec screen topic only.
std::string helpPageFile(const HelpTopic& topic, int page, int section = 0);

struct HelpPage {
    std::string title;
    std::string text;
};

// Lines after the title are joined with one blank; a line beginning with a blank is appended
// without a separator and followed by a line break; a line of a single blank adds a line break.
HelpPage parseHelpPage(std::string bytes);

// A missing page reads as an empty title and text.
HelpPage readHelpPage(const Workspace& ws, const HelpTopic& topic, int page, int section = 0);

} // namespace kvl
