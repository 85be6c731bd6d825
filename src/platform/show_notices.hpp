#pragma once
// Shows the notices of a computation one message box each, in their order.

#include "base/notices.hpp"
#include "platform/user_dialogs.hpp"

namespace kvl {

inline Icon iconOf(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::Information:
        return Icon::Information;
    case NoticeKind::Warning:
        return Icon::Warning;
    case NoticeKind::Critical:
        return Icon::Critical;
    case NoticeKind::Plain:
        break;
    }
    return Icon::None;
}

inline void showNotices(UserDialogs& dialogs, const Notices& notices) {
    for (const Notice& n : notices)
        dialogs.inform(n.text, n.title, iconOf(n.kind));
}

} // namespace kvl
