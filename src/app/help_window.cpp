#include "app/help_window.hpp"

#include "testdata/workspace.hpp"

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
    if (topic_) pageNumber_ = std::min(pageNumber_ + 1, topic_->lastPage);
    load();
}

void HelpWindow::previous() {
    pageNumber_ = std::max(pageNumber_ - 1, 0);
    load();
}

bool InfoTip::shouldShow() const {
    return flag_ >= 0 && flag_ < static_cast<int>(ws_.messageFlags.size()) &&
           ws_.messageFlags[static_cast<std::size_t>(flag_)] == 0;
}

void InfoTip::close(bool dontShowAgain) {
    if (flag_ < 0 || flag_ >= static_cast<int>(ws_.messageFlags.size())) return;
    ws_.messageFlags[static_cast<std::size_t>(flag_)] = dontShowAgain ? 2 : 1;
}

void InfoTip::help() {
    ws_.dialogs.inform(kHelpText);
}

void restartSessionTips(Workspace& ws) {
    for (int& flag : ws.messageFlags)
        if (flag == 1) flag = 0;
}

} // namespace kvl
