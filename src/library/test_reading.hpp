#pragma once
// Reading a test's raw data header and run index with what the user is to be told shown at once: a
// warning about the test's files only the first time. And the refusal to change a test of the
// supplied data, shown at once.

#include "formats/test_files.hpp"
#include "platform/user_dialogs.hpp"

#include <string>

namespace kvl {

bool openRawHeader(TestRecord& test, UserDialogs& dialogs, const std::string& path);
bool readRunTable(TestRecord& test, UserDialogs& dialogs);
bool refuseSuppliedTest(const TestRecord& test, UserDialogs& dialogs);

} // namespace kvl
