/*
 * Keeps each tip's state in the workspace's message flags: 0 means the tip is shown, 1 that it was
 * closed for this session, 2 that it is never shown again. The tip window's answer sets the flag
 * through close, while the plain-dialog fallback leaves it at 0.
 */
#include "library/info_tips.hpp"

#include "library/workspace.hpp"

namespace kvl {
namespace {

bool validFlag(const Workspace& ws, int flag) {
    // A flag outside the vector counts as invalid, so its tip is never shown and closing it
    // changes nothing.
    return flag >= 0 && flag < static_cast<int>(ws.messageFlags.size());
}

} // namespace

bool InfoTip::shouldShow() const {
    return validFlag(ws_, flag_) && ws_.messageFlags[static_cast<std::size_t>(flag_)] == 0;
}

void InfoTip::close(bool dontShowAgain) {
    if (!validFlag(ws_, flag_)) return;
    ws_.messageFlags[static_cast<std::size_t>(flag_)] = dontShowAgain ? 2 : 1;
}

void InfoTip::help() {
    ws_.dialogs.inform(kHelpText);
}

std::optional<bool> showInfoTip(Workspace& ws, int flag, const InfoTipText& tip) {
    if (!InfoTip(ws, flag).shouldShow()) return std::nullopt;
    if (ws.infoTips) {
        InfoTipAnswer answer = ws.infoTips->show(ws, flag, tip);
        InfoTip(ws, flag).close(answer.dontShowAgain);
        return answer.ok;
    }
    if (tip.question)
        return ws.dialogs.askYesNo(tip.text, tip.title, Answer::Yes, Icon::Information);
    ws.dialogs.inform(tip.text, tip.title, Icon::Information);
    return true;
}

void restartSessionTips(Workspace& ws) {
    for (int& flag : ws.messageFlags)
        if (flag == 1) flag = 0;
}

} // namespace kvl
