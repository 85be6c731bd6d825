/*
 * Checks the print options screen, which is built from an application type, a converter flag and
 * stored print settings. It tests the caption each switch position shows, which positions are
 * enabled, and that switch states go from the settings passed in, through set, back out through
 * keep. Each test builds a fresh screen, so no state is shared between tests.
 */
#include "reports/print_options_screen.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

namespace s = print_switch;

// Only the listed positions are checked. The Dyno caption for the engine specs position ends in a
// space, and the expectation must match it exactly.
TEST(PrintOptionsScreen, CaptionsFollowTheApplicationTypeAndTheConverter) {
    struct Case {
        ApplicationType type;
        bool converter;
        int position;
        std::string caption;
    } cases[] = {
        {ApplicationType::Dyno, false, s::EngineSpecsOrLogBook, "Include Engine Specs "},
        {ApplicationType::DragRacing, false, s::EngineSpecsOrLogBook, "Include Log Book Entries"},
        {ApplicationType::Dyno, false, s::Conditions, "Include Test Conditions"},
        {ApplicationType::RoadRacing, false, s::Conditions, "Include Track Conditions"},
        {ApplicationType::Dyno, false, s::DynoOrVehicleSpecs, "Include Dyno Specs"},
        {ApplicationType::DragRacing, false, s::DynoOrVehicleSpecs, "Include Vehicle Specs"},
        {ApplicationType::DragRacing, false, s::ClutchOrConverter, "Clutch Records"},
        {ApplicationType::DragRacing, true, s::ClutchOrConverter, "Converter Records"},
        {ApplicationType::DragRacing, false, s::LargerFonts, "Larger Fonts (print size)"},
        {ApplicationType::DragRacing, false, s::UserDefined, "User Defined Records"},
    };
    // The position is streamed into the failure message so that a wrong caption names its switch.
    for (const Case& c : cases)
        EXPECT_EQ(c.caption, PrintOptionsScreen(c.type, c.converter, {}).caption(c.position))
            << c.position;
}

TEST(PrintOptionsScreen, CategoriesAreEnabledOnlyUnderTheLogBookSwitchOutsideTheDynoType) {
    for (ApplicationType type : {ApplicationType::DragRacing, ApplicationType::Dyno}) {
        PrintOptionsScreen screen(type, false, {});
        EXPECT_TRUE(screen.enabled(s::DynoOrVehicleSpecs));
        // Before the log book switch is on, the first category position is disabled for both
        // types, while the specs position is enabled.
        EXPECT_FALSE(screen.enabled(s::MainLogBook));
        screen.set(s::EngineSpecsOrLogBook, true);
        // Assumes MainLogBook through UserDefined are contiguous positions. Every one of them must
        // be enabled for DragRacing and disabled for Dyno.
        for (int p = s::MainLogBook; p <= s::UserDefined; ++p)
            EXPECT_EQ(type != ApplicationType::Dyno, screen.enabled(p)) << p;
    }
}

TEST(PrintOptionsScreen, SwitchesAreRestoredAndKept) {
    PrintSettings kept;
    kept.orientation = PageOrientation::Landscape;
    kept.report.switches[s::Suspension] = true;
    PrintOptionsScreen screen(ApplicationType::DragRacing, false, kept);
    EXPECT_TRUE(screen.isOn(s::Suspension));
    screen.set(s::Suspension, false);
    screen.set(s::LoggerSpecs, true);
    // keep writes the switches back into the same settings object. The orientation check after it
    // shows that keep leaves the other fields as they were.
    screen.keep(kept);
    EXPECT_FALSE(kept.report[s::Suspension]);
    EXPECT_TRUE(kept.report[s::LoggerSpecs]);
    EXPECT_EQ(PageOrientation::Landscape, kept.orientation);
}

} // namespace
} // namespace kvl
