#pragma once
// The folders of the test library, found without regard to case, and the files that go with a
// test when it moves.

#include <filesystem>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

std::filesystem::path libraryFolder(const Workspace& ws);
std::filesystem::path customerFolder(const Workspace& ws, const std::string& customer);
bool isExamplesFolder(const Workspace& ws, const std::filesystem::path& folder);
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The program never writes into the supplied data its folder was seeded from, whatever path it
// was given.
bool isSuppliedData(const Workspace& ws, const std::filesystem::path& path);
// A path into the supplied data as the program folder's own copy of it, when that copy exists;
// any other path as given.
std::string programCopyOf(const Workspace& ws, const std::string& path);

// The copy of a test's companions (".DAT", ".LAP", ".RAW") beside a new configuration file; false
// when the raw data or run/lap index could not be copied.
bool copyTestCompanions(const std::string& fromTestPath, const std::string& toTestPath);

// The files of a whole test at `toTestPath`: the configuration file's bytes, and the raw data,
// run/lap index and ".RAW" files copied from beside `fromTestPath`. All are written, or on failure
// none: files that were there before are left as they were.
struct WholeTestCopy {
    bool ok = false;
    std::vector<std::string> written; // the file names, configuration file first
    std::string error;                // the system's description of the failure
};
WholeTestCopy writeWholeTest(const std::string& configBytes, const std::string& fromTestPath,
                             const std::string& toTestPath);

} // namespace kvl
