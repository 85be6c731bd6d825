#pragma once
// The rules of the "Engine Specs" screen (engine section) and where its companions live. The
// screen's conventions (captions, checks, storing, saving on close) are the spec-screen
// framework's; these are the screen's own rules, each named by what calls it:
//
// Engine Specs
//   on opening, and when File > New / Open / Open Example change the file  engineSpecsTitle
//   when entry 1 (bore), 2 (cylinders), 3 (stroke) or 5 (C.R.) changes   engineVolumesOf
//   when entry 33 (fuel delivery) changes: entry 34's caption and help    fuelDeliveryNoteText
//   when a head's port-shape list changes: its port size entry            portSizeText
//   a click on entry 24 ("Engine #")                                      changeEngineNumber
//   the "Customer" list (entry 40, stored as its text, not its position)  readCustomerList
//   on closing, after the entries are stored and before the test is saved finishEngineSpecs
//   File > New, Open, Open Example, Save, Save As                         engine_files.hpp
// Engine Log Book (engine_log_book.hpp; not kept by the Dyno type's test files)
//   the screen's state while it is open: rows shown, the comparison run, EngineLogBook
//   the suggested jets, File > New and the valve-lift calculator button

#include "base/notices.hpp"
#include "formats/application_type.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

struct Workspace;
struct TestRecord;

inline constexpr int kEngineEntries = 50; // the engine section, as an engine file keeps it

// "Engine Specs   [ name ]", "Untitled" for an engine without a file.
std::string engineSpecsTitle(const Workspace& ws);

inline constexpr const char* kEngineVolumesCaption = "Engine Volumes based on specs entered above.";

// The lines under kEngineVolumesCaption; empty texts are not shown.
struct EngineVolumes {
    std::string displacement;       // "350 cid"
    std::string metricDisplacement; // "5734 ccs"
    std::string chamber;            // "Chmbr: 86 ccs"
};

// Bore and stroke in inches. Displacements go through `torqueFormat` (the preferences'), the ccs
// through it less its last character. Nothing shows without a stroke, bore or cylinder count;
// the chamber needs a compression ratio above 1.
EngineVolumes engineVolumes(double bore, double stroke, double cylinders, double compressionRatio,
                            std::string_view torqueFormat);
// From the current test's entries, in the units the preferences show.
EngineVolumes engineVolumesOf(const Workspace& ws);

struct EntryText {
    std::string caption, helpText;
};

// Entry 34 as the fuel delivery list's position names it.
EntryText fuelDeliveryNoteText(int fuelDeliveryPosition);

// The port-shape lists of the two heads (positions as the view offers them), and the port size
// entry (engine_spec::IntakePortSize or ExhaustPortSize) each shape shows.
inline constexpr const char* kPortShapes[] = {"Round", "Rectangular"};
EntryText portSizeText(int portShapePosition);

inline constexpr const char* kChangeEngineNumberTitle = "Change Engine Number ?";
std::string changeEngineNumberQuestion();

// The engine-number screen: offered the current number, gives the one chosen (nothing: closed
// without a choice).
using EngineNumberScreen = std::function<std::optional<std::string>(const std::string& current)>;

// Asks whether to change the engine number (No is the default) and on Yes opens the screen; true
// when a different number was stored.
bool changeEngineNumber(Workspace& ws, const EngineNumberScreen& screen);

// Puts the customer first in the recent-customer list and copies the ignition entries the
// engine log book shows; the notices say what could not be kept.
Notices finishEngineSpecs(Workspace& ws);

// Blanks `count` entries of a section as a new spec group starts: list choices select nothing
// ("-1"), the rest are empty.
void blankSpecs(TestRecord& test, int section, int count);

// The Dyno type's test files end before the engine log book's section, so it has none.
bool engineLogBookKept(ApplicationType type);

} // namespace kvl
