/*
 * Maps help topic numbers to file stems and last page indexes, builds a page's file name from them
 * and turns a page file into a title and flowing text. findHelpTopic searches the table that
 * helpTopics builds, helpPageFile names the file for a clamped page, and readHelpPage loads that
 * file from the program folder and hands its bytes to parseHelpPage. A missing or unreadable file
 * gives an empty page, as does a file with no lines.
 */
#include "app/help_pages.hpp"

#include "base/lines.hpp"
#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {

const std::vector<HelpTopic>& helpTopics() {
    // Built once on the first call; lastPage is the highest page index, so 0 means a single page.
    static const std::vector<HelpTopic> topics = {
        {help_topic::MainScreen, "helpmn", 2},     {help_topic::BasicWindows, "helpbw", 1},
        {help_topic::GraphMenu, "helpgr", 2},      {help_topic::ReportMenu, "helprp", 2},
        {help_topic::GraphScreen, "helpgs", 1},    {help_topic::ReportScreen, "helprs", 1},
        {help_topic::Download, "helpdl", 1},       {help_topic::CurrentReadings, "helpcr", 1},
        {help_topic::WeatherStation, "helpws", 1}, {help_topic::LoggerSpecs, "helpkv", 2},
        {help_topic::Preferences, "helppf", 4},    {help_topic::SpecScreen, "helpi", 1},
        {help_topic::DynoSpecs, "helpdy", 1},      {help_topic::HistoryLog, "helphl", 0},
        {help_topic::Filter, "helpft", 0},         {help_topic::BoxError, "BOXERR", 0},
        {help_topic::Warning, "WARNING", 0},
    };
    return topics;
}

const HelpTopic* findHelpTopic(int number) {
    const auto& topics = helpTopics();
    auto it = std::find_if(topics.begin(), topics.end(),
                           [number](const HelpTopic& topic) { return topic.number == number; });
    // The pointer is into the static table and stays valid; an unknown number gives nullptr.
    return it == topics.end() ? nullptr : &*it;
}

std::string helpPageFile(const HelpTopic& topic, int page, int section) {
    // Out-of-range pages are clamped: page 5 of "helpmn" (lastPage 2) gives "TEXT\helpmn2.txt".
    // For the spec screen, section 3 page 0 gives "TEXT\helpi3-0.txt".
    page = std::clamp(page, 0, topic.lastPage);
    std::string stem(topic.stem);
    if (topic.number == help_topic::SpecScreen) stem += std::to_string(section) + "-";
    return "TEXT\\" + stem + std::to_string(page) + ".txt";
}

HelpPage parseHelpPage(std::string bytes) {
    LineReader in(std::move(bytes));
    HelpPage page;
    if (!in.next(page.title)) return page;
    std::string line;
    bool first = true;
    bool afterBreak = false;
    while (in.next(line)) {
        // Tested before the leading-blank case, which " " would also match; only the break is
        // added, not the blank. Trace: lines "A", "B", " C", "D" give "A B C\r\nD".
        if (line == " ") {
            page.text += "\r\n";
            afterBreak = true;
        } else if (line.starts_with(" ")) {
            page.text += line + "\r\n";
            afterBreak = true;
        } else {
            if (!first && !afterBreak) page.text += " ";
            page.text += line;
            afterBreak = false;
        }
        first = false;
    }
    return page;
}

HelpPage readHelpPage(const Workspace& ws, const HelpTopic& topic, int page, int section) {
    std::string bytes;
    if (!readFileBytes(ws.programFile(helpPageFile(topic, page, section)).string(), bytes))
        return {};
    return parseHelpPage(std::move(bytes));
}

} // namespace kvl
