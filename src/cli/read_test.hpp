#pragma once
// Reading the test a command names, and saying why when it cannot be read.

#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>

namespace kvl {

enum class TestFiles { Unreadable, NoRawData, Ready };

// Reads the test named on the command line and the header of its raw data file. Unreadable when
// the test itself could not be read, NoRawData when its raw data file is missing or unusable;
// either way the reason is on `err`, after what the reader itself said. `read`, when given, gets
// what the reading of the test reported.
TestFiles readTestAndHeader(Workspace& ws, const std::string& command, const std::string& path,
                            std::ostream& err, ConfigReadResult* read = nullptr);

// Why the raw data file of the workspace's test has no usable header.
std::string rawDataProblem(const TestRecord& test);

} // namespace kvl
