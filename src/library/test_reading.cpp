/*
 * Wraps the Notices-based readers so that what they report is shown at once: each wrapper gathers
 * into fresh Notices, calls the overload of the same name and then shows the result.
 */
#include "library/test_reading.hpp"

#include "platform/show_notices.hpp"

namespace kvl {
namespace {

// A warning the user has seen for this test is not shown again.
void showFileNotices(TestRecord& test, UserDialogs& dialogs, const Notices& notices) {
    for (const Notice& n : notices) {
        // insert fails for a text already recorded on this test, so a repeated warning is dropped
        // while every other kind of notice is always shown.
        if (n.kind == NoticeKind::Warning && !test.warningsShown.insert(n.text).second) continue;
        showNotices(dialogs, {n});
    }
}

} // namespace

bool openRawHeader(TestRecord& test, UserDialogs& dialogs, const std::string& path) {
    Notices notices;
    bool usable = openRawHeader(test, notices, path);
    showFileNotices(test, dialogs, notices);
    return usable;
}

bool readRunTable(TestRecord& test, UserDialogs& dialogs) {
    Notices notices;
    bool read = readRunTable(test, notices);
    showFileNotices(test, dialogs, notices);
    return read;
}

bool refuseSuppliedTest(const TestRecord& test, UserDialogs& dialogs) {
    Notices notices;
    // The notices are shown only when the test is refused.
    if (!refuseSuppliedTest(test, notices)) return false;
    showNotices(dialogs, notices);
    return true;
}

} // namespace kvl
