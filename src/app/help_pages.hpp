#pragma once
// Help pages: plain text files "TEXT\" + stem + page + ".txt" of the program folder. Line 1 is the
// window title; the text follows.

#include "library/help_topics.hpp"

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
