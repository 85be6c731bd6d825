#pragma once
// The raw data and run index files of a test: where they are, reading them into the test, and the
// edits that replace the raw data file. Everything the user is to be told comes back as notices.

#include "base/notices.hpp"
#include "formats/raw_data.hpp"
#include "formats/test_record.hpp"

#include <string>

namespace kvl {

// The test's raw data file and run index: the siblings ".DAT" and ".LAP" of its configuration
// file, found in any case.
std::string rawDataPath(const TestRecord& test);

inline constexpr const char* kSuppliedDataTitle = "Supplied Data";
// Why nothing is written into the folder of `target`, a file of the supplied data.
std::string suppliedDataRefusal(const std::string& target);
// True, with the refusal in `notices`, when `test` lies in the supplied data: every flow that
// would change its files asks this first.
bool refuseSuppliedTest(const TestRecord& test, Notices& notices);
std::string runTablePath(const TestRecord& test);

// The samples of the test's raw data file, as its header in memory describes them.
RawData rawDataOf(const TestRecord& test);

// Reads the header of `path` into test.rawHeader (RawData::open): true when a usable header was
// read; otherwise every sample count is 0.
bool openRawHeader(TestRecord& test, Notices& notices, const std::string& path);

// Reads the header of the test's raw data file, then its ".LAP" into test.runs (parseRunTable). A
// missing file gives the "Lap File not found for:" notice and leaves the table as it was; false
// then.
bool readRunTable(TestRecord& test, Notices& notices);

// Extraction modes.
namespace extract_mode {
inline constexpr int Seconds = 0;    // span in seconds; replaces the test's raw data file
inline constexpr int ToNewFile = 1;  // span in samples; written to newPath
inline constexpr int ReplaceOwn = 2; // span in samples; replaces the test's raw data file
} // namespace extract_mode

// Copies samples begin … end − 1 of every recorded channel into a new raw data file (extractSpan),
// using the header in memory. Modes 0 and 2 replace the test's file and take the new header into
// memory; mode 1 leaves the test as it was. True when the new file was written; an empty span
// writes nothing.
bool extractRawSpan(TestRecord& test, Notices& notices, const std::string& newPath, double begin,
                    double end, int mode);

// Rescales the stored RPM values of the test's raw data file when the pulses per revolution in
// force differ from those its header recorded (rescaleRpmSamples). The file is rewritten whole
// through a temporary file only after every read succeeded, so a failure leaves it as it was.
// Returns the list of updated channels ("Engine Channel2 ").
std::string CheckANDModifyDAT(TestRecord& test, Notices& notices, const PulseSetup& newSetup);

} // namespace kvl
