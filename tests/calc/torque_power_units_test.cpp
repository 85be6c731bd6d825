/*
 * Checks the factor that turns a stored torque or power value into the user's preferred units, and
 * the label rewrite that goes with it. Each case table is walked with its inputs printed on
 * failure, so a bad row names itself.
 */
#include "calc/torque_power_units.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(TorquePowerUnits, FactorsByColumnAndPreference) {
    struct Case {
        int code, preference;
        double factor;
    };
    // Newton-metres in one lb·ft, about 1.3559.
    const double nm = 1 / 0.7375;
    // Codes 6, 16, 18 and 20 are torque columns and 7, 17, 19 and 21 power columns. 192 is 12 in ×
    // 16 oz, the oz·in in one lb·ft.
    const Case cases[] = {
        // Torque columns, the corrected and the reduced-force ones alike.
        {6, torque_units::FtLbsHp, 1},
        {6, torque_units::NmKw, nm},
        {16, torque_units::NmHp, nm},
        {18, torque_units::OzInHp, 192},
        {20, torque_units::NmKw, nm},
        {20, torque_units::FtLbsHp, 1},
        // Power columns: kW only under "Nm and kW".
        {7, torque_units::NmKw, 0.7457},
        {17, torque_units::NmKw, 0.7457},
        {19, torque_units::NmHp, 1},
        {21, torque_units::OzInHp, 1},
        {21, torque_units::NmKw, 0.7457},
        {7, torque_units::FtLbsHp, 1},
        // Other columns and unknown preferences are left alone.
        {5, torque_units::NmKw, 1},
        {23, torque_units::NmKw, 1},
        {-3, torque_units::OzInHp, 1},
        {6, 7, 1},
        {7, -1, 1},
    };
    // EXPECT_DOUBLE_EQ allows only a few ulps, so the code must produce the same values as these
    // constants.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.factor, torquePowerUnitFactor(c.code, c.preference))
            << "code " << c.code << " preference " << c.preference;
    // 100 lb·ft is 135.6 N·m; 100 HP is 74.57 kW.
    EXPECT_NEAR(135.59, 100 * torquePowerUnitFactor(6, torque_units::NmKw), 0.01);
    // The tolerance can be 1e-9 because the power factor is 0.7457 exactly, while the torque line
    // is checked against a rounded 135.59.
    EXPECT_NEAR(74.57, 100 * torquePowerUnitFactor(7, torque_units::NmKw), 1e-9);
}

TEST(TorquePowerUnits, LabelsTakeTheUnitsWordsOnce) {
    struct Case {
        const char* label;
        int preference;
        const char* expected;
    };
    // "Tq" takes the preference's torque word and "HP" its power word, each only at its first
    // occurrence. Under NmHp "HP" stays, the FtLbsHp case keeps "Tq", and labels with neither
    // word, the empty one included, pass through unchanged.
    const Case cases[] = {
        {"Tq Corrected", torque_units::NmKw, "Nm Corrected"},
        {"Corrected HP", torque_units::NmKw, "Corrected kW"},
        {"Corrected HP", torque_units::NmHp, "Corrected HP"},
        {"Tq Corrected", torque_units::OzInHp, "OzIn Corrected"},
        {"Tq and Tq HP", torque_units::NmKw, "Nm and Tq kW"}, // only the first of each
        {"Tq, Avg", torque_units::FtLbsHp, "Tq, Avg"},
        {"Engine RPM", torque_units::NmKw, "Engine RPM"},
        {"", torque_units::OzInHp, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, unitsLabel(c.label, c.preference)) << c.label;
}

} // namespace
} // namespace kvl
