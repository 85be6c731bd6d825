#pragma once
// The folders of the test library, found without regard to case, and the files that go with a
// test when it moves.

#include <filesystem>
#include <string>

namespace kvl {

struct Workspace;

std::filesystem::path libraryFolder(const Workspace& ws);
std::filesystem::path customerFolder(const Workspace& ws, const std::string& customer);
bool isExamplesFolder(const Workspace& ws, const std::filesystem::path& folder);
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The copy of a test's companions (".DAT", ".LAP", ".RAW") beside a new configuration file; false
// when the raw data or run/lap index could not be copied.
bool copyTestCompanions(const std::string& fromTestPath, const std::string& toTestPath);

} // namespace kvl
