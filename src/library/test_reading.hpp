#pragma once
// Reading a test's raw data header and run index with what the user is to be told shown at once: a
// warning about the test's files only the first time.

#include "formats/test_files.hpp"
#include "platform/user_dialogs.hpp"

#include <string>

namespace kvl {

// Shows the notices of a reading of the test's files; a warning the user has seen for this test
// is not shown again.
void showFileNotices(TestRecord& test, UserDialogs& dialogs, const Notices& notices);

bool openRawHeader(TestRecord& test, UserDialogs& dialogs, const std::string& path);
bool readRunTable(TestRecord& test, UserDialogs& dialogs);

} // namespace kvl
