#pragma once
// The "Print Reports Options" screen: seventeen switches whose captions follow the application
// type, the log book categories enabled only under their switch, kept in the print settings.

#include "formats/application_type.hpp"
#include "reports/print_options.hpp"

#include <string>

namespace kvl {

class PrintOptionsScreen {
  public:
    static constexpr const char* kTitle = "Print Reports Options";
    static constexpr const char* kCategoriesFrame = "Log Book Catagories to Print";
    static constexpr const char* kPrintButton = "Print Report Using These Specs";
    static constexpr const char* kCloseButton = "Close";
    static constexpr const char* kNote = "See page 141 in manual for more info.";

    // `converter`: the vehicle's clutch/converter spec selects a converter.
    PrintOptionsScreen(ApplicationType type, bool converter, const PrintSettings& kept);

    std::string caption(int position) const;
    // Categories 8-16 only while switch 0 is on, outside the dyno type.
    bool enabled(int position) const;
    bool isOn(int position) const { return options_[position]; }
    void set(int position, bool on);

    const PrintReportOptions& options() const { return options_; }
    // Writes the switches back to the settings the program configuration keeps.
    void keep(PrintSettings& settings) const { settings.report = options_; }

  private:
    ApplicationType type_;
    bool converter_;
    PrintReportOptions options_;
};

} // namespace kvl
