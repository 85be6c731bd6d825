/*
 * Tests how a body description gives frontal area, drag and lift coefficients, and how a chosen
 * body list position fills the vehicle's aero entries or leaves the typed ones alone.
 */
#include "specs/vehicle_specs.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// A description that matches a table row takes that row's three values. Otherwise the wording at
// its start ("Poor Aero", "V Good Aero", "Good Aero") picks the drag. Text that matches nothing,
// including an empty string, gets 22 sq ft, 0.5 drag and 0.3 lift.
TEST(VehicleBody, TheTableAndTheQualityWordsGiveTheAerodynamics) {
    struct Case {
        const char* text;
        double area, drag, lift;
    };
    const Case cases[] = {
        {"Good Aero Late Model", 20, 0.36, 0.1},
        {"Bomber", 23, 0.55, 0.3},
        {"Late Model, good downforce", 20, 0.4, 0.0},
        {"GoCart", 10, 0.8, 0.3},
        {"Winston Cup", 22, 0.38, -0.1},
        {"Formula 1", 17, 0.9, -0.5},
        {"Race Truck", 29, 0.5, -0.1},
        // The first row the text matches wins, whatever else it names.
        {"Bomber Late Model", 23, 0.55, 0.3},
        {"Poor Aero Street Car", 22, 0.65, 0.3},
        {"V Good Aero Pro Modified", 22, 0.4, 0.3},
        {"Good Aero Door Car", 22, 0.45, 0.3},
        // Only the start of the text says how good the body is.
        {"Door Car, Good", 22, 0.5, 0.3},
        {"", 22, 0.5, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BodyAerodynamics aero = bodyAerodynamics(c.text);
        EXPECT_DOUBLE_EQ(c.area, aero.frontalArea);
        EXPECT_NEAR(c.drag, aero.dragCoefficient, 1e-12);
        EXPECT_NEAR(c.lift, aero.liftCoefficient, 1e-12);
    }
}

// Position 0 is the user-specified body, so only positions 1 to 3 name a listed body.
const std::vector<std::string> kBodies = {"User Specified (type in below)", "Funny Car",
                                          "Good Aero Late Model", "Poor Aero Pickup"};

// Starts with drag and area values as if typed, so a test can see whether applyBodyType replaced
// them.
VehicleEntries withBody(std::string position) {
    VehicleEntries entries;
    vehicleEntry(entries, vehicle_spec::BodyType) = std::move(position);
    vehicleEntry(entries, vehicle_spec::DragCoefficient) = "0.31";
    vehicleEntry(entries, vehicle_spec::FrontalArea) = "19";
    return entries;
}

// Position 2 takes the table's Good Aero Late Model values. Position 3, "Poor Aero Pickup", takes
// its drag from its opening words. The drag is written without a leading zero, and in metric 20 sq
// ft is written as 1.858 sq m.
TEST(VehicleBody, AListedBodyFillsTheAeroEntriesInTheirFormats) {
    struct Case {
        const char* position;
        bool metric;
        const char* drag;
        const char* area;
    };
    const Case cases[] = {
        {"2", false, ".36", "20"},
        {"3", false, ".65", "22"},
        // 20 sq ft in square metres.
        {"2", true, ".36", "1.858"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + (c.metric ? " metric" : ""));
        VehicleEntries entries = withBody(c.position);
        EXPECT_FALSE(aeroEntriesTyped(entries, kBodies));
        applyBodyType(entries, kBodies, c.metric);
        EXPECT_EQ(c.drag, vehicleEntry(entries, vehicle_spec::DragCoefficient));
        EXPECT_EQ(c.area, vehicleEntry(entries, vehicle_spec::FrontalArea));
    }
}

TEST(VehicleBody, TypedAeroEntriesAreLeftAsTheUserTypedThem) {
    // Position 0, no choice yet, and a position the list does not hold (a shorter list file).
    for (const char* position : {"0", "", "4", "-1"}) {
        SCOPED_TRACE(position);
        VehicleEntries entries = withBody(position);
        // For each of these positions the aero entries count as typed by the user, and
        // applyBodyType leaves both as they were.
        EXPECT_TRUE(aeroEntriesTyped(entries, kBodies));
        applyBodyType(entries, kBodies, false);
        EXPECT_EQ("0.31", vehicleEntry(entries, vehicle_spec::DragCoefficient));
        EXPECT_EQ("19", vehicleEntry(entries, vehicle_spec::FrontalArea));
    }
}

} // namespace
} // namespace kvl
