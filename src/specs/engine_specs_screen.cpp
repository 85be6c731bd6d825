/*
 * Builds the Engine Specs screen's rows and menus and answers the spec-screen framework's hooks
 * for them. The constructor hands the type's layout to its SpecScreen with itself as the hooks,
 * and reads the recent-customer list once. refreshLabels recomputes the title, volume lines,
 * fuel-delivery and port-size captions from the fields as they stand on screen. Button clicks
 * either change the engine number or store the fields and open the log book. Menu commands store
 * the fields and comments into the test before acting on it. The comments row is filled from the
 * test's texts once per reading of the engine and written back on each menu command and on
 * closing.
 */
#include "specs/engine_specs_screen.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "specs/engine_customers.hpp"
#include "specs/engine_files.hpp"

namespace kvl {
namespace {

using namespace engine_spec;

constexpr const char* kEngineFrame = "Engine";
// Reuses the caption engine_specs.hpp names, so the frame heading and that text stay the same.
constexpr const char* kVolumesFrame = kEngineVolumesCaption;
constexpr const char* kNotesFrame = "General Engine Notes";
constexpr const char* kValvesFrame = "Heads and Valves";
constexpr const char* kNumberFrame = "Engine # and Comments";

SpecRowLayout number(int spec, const char* frame) {
    return specRow(spec, RowInput::Number, frame);
}

SpecRowLayout text(int spec, const char* frame) {
    return specRow(spec, RowInput::Text, frame);
}

// Customer is the only row built this way: the user picks a recent customer or types a new name.
SpecRowLayout typedList(int spec, const char* frame, const char* caption) {
    SpecRowLayout row = specRow(spec, RowInput::List, frame, caption);
    row.editable = true;
    return row;
}

// Takes and returns the row by value so it can wrap a row built inline; for the Dyno type `calc`
// is the empty string.
SpecRowLayout withButton(SpecRowLayout row, const char* button) {
    row.button = button;
    return row;
}

} // namespace

// The rows are listed in screen order and mix engine_spec names with bare entry numbers;
// SparkPlugs + 1 and + 2 are the two entries after it. Computed and Block rows carry Shown values,
// which the framework does not store.
SpecScreenLayout EngineSpecsScreen::layoutFor(ApplicationType type) {
    SpecScreenLayout l;
    l.title = "Engine Specs";
    l.section = section::Engine;
    // The screen text depends on the application type as well as the section.
    l.textFile = specScreenTextFile(type, section::Engine);
    // The calculators live in the engine log book, which the Dyno type's tests do not keep.
    const char* calc = engineLogBookKept(type) ? kCalculatorButton : "";
    l.rows = {
        specRow(0, RowInput::List, kEngineFrame, "Type"),
        number(Bore, kEngineFrame),
        number(Cylinders, kEngineFrame),
        number(Stroke, kEngineFrame),
        number(4, kEngineFrame),
        number(CompressionRatio, kEngineFrame),
        specRow(Displacement, RowInput::Computed, kVolumesFrame, "Displacement"),
        specRow(MetricDisplacement, RowInput::Computed, kVolumesFrame, "Displacement"),
        specRow(Chamber, RowInput::Computed, kVolumesFrame, "Chamber Volume"),
        text(6, kNotesFrame),
        text(7, kNotesFrame),
        text(12, kNotesFrame),
        number(CrankWeight, kNotesFrame),
        text(9, kNotesFrame),
        number(FlywheelWeight, kNotesFrame),
        number(FlywheelDiameter, kNotesFrame),
        text(13, kNotesFrame),
        text(14, kNotesFrame),
        text(SparkPlugs, kNotesFrame),
        number(SparkPlugs + 1, kNotesFrame),
        text(SparkPlugs + 2, kNotesFrame),
        text(20, kNotesFrame),
        text(21, kNotesFrame),
        text(22, kNotesFrame),
        specRow(FuelDelivery, RowInput::List, kNotesFrame, "Fuel Delivery"),
        withButton(text(FuelDeliveryNote, kNotesFrame), calc),
        text(35, kNotesFrame),
        text(31, kNotesFrame),
        text(32, kNotesFrame),
        number(30, kNotesFrame),
        text(36, kNotesFrame),
        number(39, kNotesFrame),
        text(18, kValvesFrame),
        text(19, kValvesFrame),
        number(23, kValvesFrame),
        specRow(IntakePortShape, RowInput::List, kValvesFrame, "Intake Port Shape"),
        number(IntakePortSize, kValvesFrame),
        specRow(ExhaustPortShape, RowInput::List, kValvesFrame, "Exhaust Port Shape"),
        number(ExhaustPortSize, kValvesFrame),
        number(26, kValvesFrame),
        number(28, kValvesFrame),
        withButton(text(IntakeRocker, kValvesFrame), calc),
        number(27, kValvesFrame),
        number(29, kValvesFrame),
        withButton(text(ExhaustRocker, kValvesFrame), calc),
        typedList(Customer, kNumberFrame, "Customer"),
        withButton(specRow(EngineNumber, RowInput::Computed, kNumberFrame, "Engine #"),
                   kEngineNumberButton),
        specRow(Comments, RowInput::Block, kNumberFrame, "Comments"),
    };
    const char* file = "&File";
    // The ids are the Menu values that menuChosen switches on; an id outside them returns there
    // after the store.
    l.menus = {{file, "&New", New},
               {file, "&Open", Open},
               {file, "Open &Example", OpenExample},
               {file, "&Save", Save},
               {file, "Save &As", SaveAs}};
    return l;
}

// screen_ receives `this` as its hooks, so this object must outlive any use of the screen.
EngineSpecsScreen::EngineSpecsScreen(Workspace& ws, SpecScreenOptions options,
                                     OpenLogBook openLogBook, EngineNumberScreen engineNumberScreen)
    : ws_(ws), screen_(ws, layoutFor(ws.appType), options, this),
      openLogBook_(std::move(openLogBook)), engineNumberScreen_(std::move(engineNumberScreen)),
      customers_(readCustomerList(ws)) {
    // Without a supplied screen, the number is asked in a plain input dialog. The lambda holds
    // `ws` by reference, so the workspace must outlive this object.
    if (!engineNumberScreen_)
        engineNumberScreen_ = [&ws](const std::string& current) {
            return askEngineNumber(ws, current);
        };
}

void EngineSpecsScreen::refreshLabels(SpecScreen& s) {
    s.setTitle(engineSpecsTitle(ws_));

    // Reads the unsaved fields rather than the stored test, so the volumes follow each edit before
    // anything is stored.
    const EngineVolumes volumes = engineVolumesOf(s.fields(), ws_.preferences);
    // The pointers refer into `volumes`, which lives until the function returns.
    const std::pair<Shown, const std::string*> lines[] = {
        {Displacement, &volumes.displacement},
        {MetricDisplacement, &volumes.metricDisplacement},
        {Chamber, &volumes.chamber}};
    for (auto [shown, value] : lines)
        s.setText(s.rowOf(shown), *value);

    const EntryText note = fuelDeliveryNoteText(s.position(s.rowOf(FuelDelivery)));
    s.setCaption(s.rowOf(FuelDeliveryNote), note.caption);
    s.setHelpText(s.rowOf(FuelDeliveryNote), note.helpText);

    const std::vector<std::string> shapes(std::begin(kPortShapes), std::end(kPortShapes));
    for (auto [shape, size] : {std::pair{IntakePortShape, IntakePortSize},
                               std::pair{ExhaustPortShape, ExhaustPortSize}}) {
        const int shapeRow = s.rowOf(shape);
        s.setItems(shapeRow, shapes);
        // An unselected shape (for example "-1" after blankSpecs) is set to the first shape's
        // position, so portSizeText always gets a listed shape.
        if (s.position(shapeRow) < 0) s.setText(shapeRow, "0");
        const EntryText port = portSizeText(s.position(shapeRow));
        s.setCaption(s.rowOf(size), port.caption);
        s.setHelpText(s.rowOf(size), port.helpText);
    }

    // The list is set again on each refresh because menuChosen may replace customers_ after a file
    // is read.
    s.setItems(s.rowOf(Customer), customers_);
    // Without the flag, each later refreshLabels call would put the stored comments back over what
    // was typed.
    if (!commentsShown_) {
        s.setText(s.rowOf(Comments), ws_.current.texts.engineComments);
        commentsShown_ = true;
    }
}

// Comments is a Shown row, so the framework's store skips it; this copies it into the test's texts
// by hand.
void EngineSpecsScreen::storeComments(SpecScreen& s) {
    ws_.current.texts.engineComments = s.row(s.rowOf(Comments)).text;
}

void EngineSpecsScreen::buttonClicked(SpecScreen& s, int row) {
    const int spec = s.row(row).layout.spec;
    if (spec == EngineNumber) {
        // Engine # is a computed row, so after a change its text is taken from the stored value.
        if (changeEngineNumber(ws_, engineNumberScreen_))
            s.setText(row, ws_.current.specValue(section::Engine, EngineNumber));
        return;
    }
    // With no callback the calculator buttons do nothing, and nothing is stored.
    if (!openLogBook_) return;
    // The log book reads the engine as it stands on this screen.
    s.store();
    openLogBook_(ws_);
}

void EngineSpecsScreen::menuChosen(SpecScreen& s, int id) {
    // The file commands work on the test, which gets this screen's entries first.
    s.store();
    storeComments(s);
    bool changed = false;
    switch (id) {
    case New:
        changed = newEngineSpecs(ws_);
        break;
    case Open:
        changed = openEngineFile(ws_);
        break;
    case OpenExample:
        changed = openExampleEngineFile(ws_);
        break;
    case Save:
        saveEngineFile(ws_);
        break;
    case SaveAs:
        saveEngineFileAs(ws_);
        break;
    default:
        return;
    }
    // After New or Open the test holds a different engine: the customers are read again, the flag
    // is cleared, and reopening reads every field and the comments afresh. Save and Save As leave
    // `changed` false.
    if (changed) {
        customers_ = readCustomerList(ws_);
        commentsShown_ = false;
        s.open();
    } else {
        // A new file name shows in the title.
        refreshLabels(s);
    }
}

void EngineSpecsScreen::closing(SpecScreen& s) {
    // The comments are stored before finishEngineSpecs, which runs after the framework has stored
    // the entries.
    storeComments(s);
    showNotices(ws_.dialogs, finishEngineSpecs(ws_));
}

// The dialog starts from the current number; what the dialog gives back is returned unchanged.
std::optional<std::string> askEngineNumber(Workspace& ws, const std::string& current) {
    return ws.dialogs.input("Type the Engine Number for this test:", "Engine Number", current);
}

} // namespace kvl
