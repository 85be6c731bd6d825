#pragma once

#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"

#include <string>

namespace kvl {

// Reads a test named on the command line and the header of its raw data file; false when the
// test itself could not be read (the reader has said why).
inline bool readTestAndHeader(Workspace& ws, const std::string& path) {
    if (!readConfigFile(ws, ConfigKind::Test, read_purpose::Open, path).ok()) return false;
    openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current));
    return true;
}

} // namespace kvl
