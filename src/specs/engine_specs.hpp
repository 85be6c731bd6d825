#pragma once
// The rules of the "Engine Specs" screen (engine section) and the hooks of the engine screens. The
// screens' conventions (captions, checks, storing and saving on close, the change flag) are the
// spec-screen framework's; these are their own rules, each with what calls it:
//
// Engine Specs (in Drag Racing reached from the log book's "General Descriptions"; its calculator
// buttons open the Engine Log Book)
//   opening, and File > New / Open / Open Example                     engineSpecsTitle
//   entry 1 (bore), 2 (cylinders), 3 (stroke) or 5 (C.R.) changed      engineVolumesOf
//   entry 33 (fuel delivery) changed: entry 34's caption and help      fuelDeliveryNoteText
//   a head's port-shape list changed: caption of entry 41 or 25        portSizeText
//   a click on entry 24 ("Engine #")                                   changeEngineNumber
//   the "Customer" list of entry 40 (stored as its text)               readCustomerList
//   closing, after the entries are stored, before the test is saved    finishEngineSpecs
//   File > New, Open, Open Example, Save, Save As                      engine_files.hpp
// Engine Log Book (engine_log_book.hpp; in Drag Racing the log book's "Engine Details"; the Dyno
// type's test files do not keep it, see engineLogBookKept)
//   opening, with the texts of entry 0's list                          EngineLogBook
//   entry 0 (fuel system) changed: the jet rows shown                  EngineLogBook::rowsShown
//   entry 20 ("Comparison Run #") left                                 comparisonRunChanged
//   after opening, and after entry 0-12 changed or entry 20 was left   suggestJets
//   File > New                                                         eraseAll
//   the valve-lift calculator button                                   askValveLift

#include "base/notices.hpp"
#include "formats/application_type.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

struct Workspace;
struct TestRecord;
struct Preferences;
class SpecStore;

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
// The same from entries not yet stored (a screen's fields).
EngineVolumes engineVolumesOf(const SpecStore& specs, const Preferences& preferences);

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
