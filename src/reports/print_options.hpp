#pragma once
// The printing choices the program configuration keeps: the page orientation and the switches of
// the "Print Reports Options" screen.

#include <array>
#include <cstddef>

namespace kvl {

enum class PageOrientation { PrinterDefault = 0, Portrait = 1, Landscape = 2 };

inline constexpr int kPrintReportSwitches = 17;

// Positions of the switches (captions and meanings with the screen's logic).
namespace print_switch {
inline constexpr int EngineSpecsOrLogBook = 0, TestComments = 1, Conditions = 2, RequestComment = 3,
                     TestSummary = 4, LoggerSpecs = 5, LargerFonts = 6, DynoOrVehicleSpecs = 7,
                     MainLogBook = 8, Suspension = 9, GeneralEngine = 10, FuelMetering = 11,
                     MechanicalChecks = 12, OtherChecks = 13, Maintenance = 14,
                     ClutchOrConverter = 15, UserDefined = 16;
} // namespace print_switch

struct PrintReportOptions {
    std::array<bool, kPrintReportSwitches> switches{};

    bool operator[](int position) const { return switches.at(static_cast<std::size_t>(position)); }
    bool operator==(const PrintReportOptions&) const = default;
};

struct PrintSettings {
    PageOrientation orientation = PageOrientation::PrinterDefault;
    PrintReportOptions report;

    bool operator==(const PrintSettings&) const = default;
};

} // namespace kvl
