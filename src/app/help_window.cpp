/*
 * Keeps one help topic's current page loaded; the constructor and every page move reload it, with
 * the page number held between 0 and the topic's last page.
 */
#include "app/help_window.hpp"

#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {

HelpWindow::HelpWindow(const Workspace& ws, int topic, int section)
    : ws_(ws), topic_(findHelpTopic(topic)), section_(section) {
    load();
}

void HelpWindow::load() {
    page_ = topic_ ? readHelpPage(ws_, *topic_, pageNumber_, section_) : HelpPage{};
}

void HelpWindow::next() {
    // Without a topic the number stays 0 and load gives an empty page.
    if (topic_) pageNumber_ = std::min(pageNumber_ + 1, topic_->lastPage);
    load();
}

void HelpWindow::previous() {
    pageNumber_ = std::max(pageNumber_ - 1, 0);
    load();
}

} // namespace kvl
