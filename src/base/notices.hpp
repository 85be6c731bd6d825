#pragma once
// What a computation has to tell the user, handed back with its values so that it can run
// anywhere (another thread, the command line, a test) and the caller decides when to show it.
// Kept free of the dialogs interface so that the file codecs, which see only this toolbox, can
// report the same way.

#include <string>
#include <utility>
#include <vector>

namespace kvl {

// The icon the message box shows.
enum class NoticeKind { Plain, Information, Warning, Critical };

struct Notice {
    Notice(std::string text, std::string title = {}, NoticeKind kind = NoticeKind::Plain)
        : text(std::move(text)), title(std::move(title)), kind(kind) {}

    std::string text;
    std::string title;
    NoticeKind kind;

    bool operator==(const Notice&) const = default;
};

// In the order the user is to see them.
using Notices = std::vector<Notice>;

// A computed value and what came up while computing it.
template <class T> struct WithNotices {
    T value{};
    Notices notices;
};

inline void append(Notices& to, Notices more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace kvl
