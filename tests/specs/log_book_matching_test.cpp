/*
 * Follows a time slip from the test conditions through askRedetermineSegments and
 * redetermineSegmentTimes into the saved race details. A second fixture then reopens the saved
 * file and checks what logBookResults shows. The slip's ET and 60-foot time come from the
 * example's truth data for its first pass.
 */
#include "specs/log_book.hpp"

#include "base/text.hpp"
#include "formats/preferences.hpp"
#include "library/config_file.hpp"
#include "processing/speed_channels.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Reads one race details spec of a test as text.
std::string race(const TestRecord& t, int spec) {
    return t.specValue(section::RaceDetails, spec);
}

// The time slip typed into the test conditions runs through the matching ('Update') into the
// measured times, their differences and the factor that the log book shows from the saved test.
TEST(LogBookMatching, TheTimeSlipFlowsThroughMatchingIntoTheLogBook) {
    const std::string example = "KV2 Quarter Mile";
    const std::string truth = testing::exampleTruth(example);
    // at(0) takes the first pass and throws if the truth data lists none.
    const double slipEt = testing::truthNumbers(truth, "passes", "et").at(0);
    const double slipSixty = testing::truthNumbers(truth, "passes", "sixtyFoot").at(0);

    WorkspaceFixture f;
    const std::string cfg = testing::copyExample(f.home.path(), example);
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    TestRecord& t = f.ws.current;
    t.setSpecValue(section::TestConditions, test_spec::TrackLength, "1320");
    t.setSpecValue(section::TestConditions, test_spec::SlipEt, plainNumber(slipEt));
    t.setSpecValue(section::TestConditions, test_spec::SlipSixtyFoot, plainNumber(slipSixty));
    // The four stored differences are primed with 9.999, so matching them later proves they were
    // rewritten.
    for (int k = 0; k < 4; ++k)
        t.setSpecValue(section::RaceDetails, race_spec::MeasuredDifferences + k, "9.999");
    f.ws.preferences.values[pref::MatchTimeSlip] = match_method::EtAndSixtyFoot;

    // Both answers are scripted before the calls that ask, in the order the questions come.
    f.dialogs.expect("redetermine the segment times and Correction Factor", Answer::Yes);
    ASSERT_TRUE(askRedetermineSegments(f.ws, SegmentButton::Update));
    f.dialogs.expect("Should the program keep the correction", Answer::Yes);
    TimeSlipFactor held;
    const std::optional<TimeSlipResult> matched = redetermineSegmentTimes(f.ws, 1, held);
    ASSERT_TRUE(matched && matched->matched);
    EXPECT_TRUE(f.dialogs.done());

    // Reading the file again in a fresh fixture checks what was saved, not what stayed in memory.
    // The path is still in f's home, which is alive here.
    WorkspaceFixture g;
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    const TestRecord& saved = g.ws.current;
    EXPECT_EQ(formatNumber(matched->factor, "#.000"), race(saved, race_spec::SlipFactor));
    const LogBookResults shown = logBookResults(g.ws, saved.specs);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const double earlier = numberAtStart(race(saved, race_spec::MeasuredTimes + k));
        const double later = numberAtStart(race(saved, race_spec::MeasuredTimes + k + 1));
        ASSERT_GT(earlier, 0);
        ASSERT_GT(later, earlier);
        // The stored differences are the log book's own: consecutive measured times.
        EXPECT_EQ(formatNumber(later - earlier, "###.000"), shown.measuredDifferences[k]);
        EXPECT_EQ(shown.measuredDifferences[k], race(saved, race_spec::MeasuredDifferences + k));
    }
    // The time after 60 feet matches the slip's, as the method asks.
    const double measuredSixty = numberAtStart(race(saved, race_spec::MeasuredTimes));
    const double measuredEt = numberAtStart(race(saved, race_spec::MeasuredTimes + 4));
    // The tolerance is 0.6% of the slip ET, so an ET of 10.000 allows 0.06 s.
    EXPECT_NEAR(slipEt - slipSixty, measuredEt - measuredSixty, 0.006 * slipEt);
}

} // namespace
} // namespace kvl
