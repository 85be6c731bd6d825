/*
 * Builds the printout of the current test for the print switches. reportPrintoutFor copies the
 * heading, printer font, grid, header blocks, comment and channel table into a ReportPrintout. It
 * then fills r.sections by switch position with "caption: value" lines. specLines pairs each entry
 * of a spec screen's text file with the test's spec value at the same offset. userRecordLines
 * takes the first fourteen records of the records section, titled from a text file in the program
 * folder. Dyno tests get three sections; the other types get seven, the last two of which come
 * from the records section.
 */
#include "app/report_printout.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/workspace.hpp"
#include "processing/speed_channels.hpp"
#include "specs/screen_text.hpp"

namespace kvl {
namespace {

// Also the count of clutch or converter entries read from index 14 on, so both blocks are the same
// length.
constexpr int kUserRecords = 14; // section 9 entries 0-13; the clutch or converter's follow

// Channel rows by logger type: first generation 3 or 4, second 14, the later loggers 31.
int loggerChannelsOf(const TestRecord& test) {
    // Keeps the highest row from 1 to 31 whose kind is offered. Gaps below it still count: with
    // rows 1, 2 and 5 offered the result is 5. With none offered it is 0, and row 0 is never
    // looked at.
    int last = 0;
    for (int row = 1; row <= 31; ++row)
        if (test.channels[static_cast<std::size_t>(row)].kind !=
            static_cast<int>(ChannelKind::NotOffered))
            last = row;
    return last;
}

// The user-defined records' titles, one a line ("User Defined" where the file has none).
std::vector<std::string> userRecordLines(const Workspace& ws) {
    std::string bytes;
    // Line k + 1 of this file titles record k, read in step with the loop.
    readFileBytes(ws.programFile("TEXT\\UserDefn.orv").string(), bytes);
    LineReader in(std::move(bytes));
    std::vector<std::string> lines;
    for (int k = 0; k < kUserRecords; ++k) {
        std::string title;
        // A missing or blank line falls back to the default title and leaves the titles after it
        // unaffected.
        if (!in.next(title) || trim(title).empty()) title = "User Defined";
        const std::string value = trim(ws.current.specValue(section::Records, k));
        // A record without a value is skipped, but its title has already been read, so the titles
        // after it stay aligned.
        if (!value.empty()) lines.push_back(trim(title) + ": " + value);
    }
    return lines;
}

} // namespace

// The screen's entry count bounds the loop. A negative count takes every entry; otherwise the
// smaller of the two is used. For example, 20 entries with first 14 and count 14 show entries 0-13
// against specs 14-27.
std::vector<std::string> specLines(const Workspace& ws, const std::string& screenFile, int section,
                                   int first, int count) {
    std::vector<std::string> lines;
    const auto entries = readScreenText(ws, screenFile);
    if (!entries) return lines;
    const int available = static_cast<int>(entries->size());
    const int last = count < 0 ? available : std::min(available, count);
    for (int k = 0; k < last; ++k) {
        const std::string value = trim(ws.current.specValue(section, first + k));
        const std::string caption = trim((*entries)[static_cast<std::size_t>(k)].caption);
        // Both must be non-blank: a set value under a blank caption is dropped, and so is a
        // captioned entry with no value.
        if (!value.empty() && !caption.empty()) lines.push_back(caption + ": " + value);
    }
    return lines;
}

// Only the positions passed to add are set here, and which ones depends on the application type.
ReportPrintout reportPrintoutFor(const Workspace& ws, ReportGrid grid, ReportHeaderBlocks blocks,
                                 DateTime printed) {
    namespace s = print_switch;
    const TestRecord& test = ws.current;
    const bool dyno = ws.appType == ApplicationType::Dyno;
    // Any nonzero clutch/converter spec picks the converter heading and the converter record
    // screen file.
    const bool converter = test.specNumber(section::Vehicle, vehicle_spec::ClutchConverter) != 0;
    ReportPrintout r;
    r.heading = printHeadingFor(test, ws.preferences, printed);
    r.printerFont = ws.preferences[pref::PrinterFont];
    r.dynoType = dyno;
    r.grid = std::move(grid);
    r.blocks = std::move(blocks);
    r.testComment = test.texts.testComments;
    r.channels = test.channels;
    r.loggerChannels = loggerChannelsOf(test);
    // Stores a section at its switch position; adding twice at one position keeps the later one.
    auto add = [&](int position, std::string heading, std::vector<std::string> lines) {
        r.sections[position] = {std::move(heading), std::move(lines)};
    };
    const auto file = [&](int section) { return specScreenTextFile(ws.appType, section); };
    add(s::Conditions, dyno ? "Test Conditions" : "Track Conditions",
        specLines(ws, file(section::TestConditions), section::TestConditions));
    if (dyno) {
        add(s::EngineSpecsOrLogBook, "Engine Specs",
            specLines(ws, file(section::Engine), section::Engine));
        // The torque method changes only the heading; both headings list the same Dyno section's
        // specs.
        const int method =
            static_cast<int>(test.specNumber(section::Dyno, dyno_spec::TorqueMethod));
        add(s::DynoOrVehicleSpecs,
            method == torque_method::Inertia ? "Inertia Dyno Specs" : "Absorber Dyno Specs",
            specLines(ws, file(section::Dyno), section::Dyno));
    } else {
        add(s::DynoOrVehicleSpecs, "Vehicle Specs",
            specLines(ws, file(section::Vehicle), section::Vehicle));
        add(s::GeneralEngine, "General Engine Specs",
            specLines(ws, file(section::Engine), section::Engine));
        add(s::MainLogBook, "Main Log Book Summary",
            specLines(ws, file(section::RaceDetails), section::RaceDetails));
        // Outside the Dyno type, the Dyno section's screen is printed under this heading.
        add(s::Suspension, "Suspension Summary", specLines(ws, file(section::Dyno), section::Dyno));
        add(s::UserDefined, "User Defined Records", userRecordLines(ws));
        // Entries 14 to 27 of the records section, captioned by the clutch or converter screen
        // file.
        add(s::ClutchOrConverter, converter ? "Converter Records" : "Clutch Records",
            specLines(ws, recordScreenTextFile(converter), section::Records, kUserRecords,
                      kUserRecords));
    }
    return r;
}

} // namespace kvl
