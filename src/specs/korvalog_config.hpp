#pragma once
// The configuration a Korvalog II should hold, read from the current test's logger specs and the
// channel setup texts the calculation menu writes.

#include "formats/test_record.hpp"
#include "logger/config_build.hpp"

namespace kvl {

// `halfRate` is the preference "Using 'Divide by 2' IPU".
ConfigPulses configPulsesOf(const TestRecord& test, bool halfRate);

inline WantedConfig wantedKorvalogConfig(const TestRecord& test, bool halfRate) {
    return wantedConfig(test, configPulsesOf(test, halfRate));
}

} // namespace kvl
