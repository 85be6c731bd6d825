/*
 * Backs the print options screen: it keeps its own copy of the report switches, taken from the
 * kept settings, together with the application type and the converter flag. caption labels each
 * position, swapping four labels by type or converter. enabled reads the current copy, so turning
 * switch 0 on or off takes effect on the category switches at once. set edits only the copy, and
 * keep writes it back to the settings.
 */
#include "reports/print_options_screen.hpp"

#include <array>

namespace kvl {

PrintOptionsScreen::PrintOptionsScreen(ApplicationType type, bool converter,
                                       const PrintSettings& kept)
    : type_(type), converter_(converter), options_(kept.report) {}

std::string PrintOptionsScreen::caption(int position) const {
    // Indexed by switch position. Entries 0, 2 and 7 stand only for the dyno type, and entry 15
    // only when there is no converter.
    static const std::array<const char*, kPrintReportSwitches> kCaptions{
        "Include Engine Specs ",     "Include Test Comments",
        "Include Test Conditions",   "Request Report Comment",
        "Include Test Summary",      "Include Korvalog Specs",
        "Larger Fonts (print size)", "Include Dyno Specs",
        "Main Log Book Summary",     "Suspension Summary",
        "General Engine Specs",      "Engine Fuel Metering",
        "Engine Mech. Checks",       "Engine Other Checks",
        "Engine Maintenance",        "Clutch Records",
        "User Defined Records"};
    const bool dyno = type_ == ApplicationType::Dyno;
    switch (position) {
    case print_switch::EngineSpecsOrLogBook:
        return dyno ? kCaptions[0] : "Include Log Book Entries";
    case print_switch::Conditions:
        return dyno ? kCaptions[2] : "Include Track Conditions";
    case print_switch::DynoOrVehicleSpecs:
        return dyno ? kCaptions[7] : "Include Vehicle Specs";
    case print_switch::ClutchOrConverter:
        return converter_ ? "Converter Records" : kCaptions[15];
    default:
        // at() throws std::out_of_range for a position outside 0–16.
        return kCaptions.at(static_cast<std::size_t>(position));
    }
}

bool PrintOptionsScreen::enabled(int position) const {
    // Positions 0–7 are always enabled. Log book categories from 8 up need a non-dyno type and
    // switch 0 on.
    if (position < print_switch::MainLogBook) return true;
    return type_ != ApplicationType::Dyno && options_[print_switch::EngineSpecsOrLogBook];
}

void PrintOptionsScreen::set(int position, bool on) {
    // Throws std::out_of_range outside 0–16, leaving the switches unchanged.
    options_.switches.at(static_cast<std::size_t>(position)) = on;
}

} // namespace kvl
