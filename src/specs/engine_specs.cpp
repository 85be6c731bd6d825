/*
 * Works out what the Engine Specs screen shows and does beyond its plain entries. It builds the
 * title from the engine file's name and the displacement and chamber volumes from bore, stroke,
 * cylinders and compression ratio. It also supplies the texts of entries whose caption depends on
 * another choice, changes the engine number, runs the steps for when the screen is finished and
 * blanks a section. engineVolumesOf reads the current test's specs and preferences, turning metric
 * lengths into inches, before engineVolumes does the arithmetic and the formatting.
 */
#include "specs/engine_specs.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/units.hpp"
#include "library/workspace.hpp"
#include "specs/engine_customers.hpp"

#include <cmath>

namespace kvl {
namespace {

constexpr double kCcPerCubicInch = 16.39;
constexpr double kQuarterPi = 0.7854;

std::string withoutTrailingPeriod(std::string text) {
    if (text.ends_with('.')) text.pop_back();
    return text;
}

} // namespace

std::string engineSpecsTitle(const Workspace& ws) {
    // Only the file name of the engine path is shown, and an engine with no file is titled
    // Untitled.
    std::string name = trim(splitPath(ws.current.enginePath).fileName);
    return "Engine Specs   [ " + (name.empty() ? std::string("Untitled") : name) + " ]";
}

EngineVolumes engineVolumes(double bore, double stroke, double cylinders, double compressionRatio,
                            std::string_view torqueFormat) {
    // Swept volume of one cylinder is bore² × π/4 × stroke: bore 4 and stroke 3.48 give 16 ×
    // 0.7854 × 3.48 ≈ 43.73 cubic inches, or 349.85 for eight cylinders.
    double cylinder = stroke * bore * bore * kQuarterPi;
    // A stroke, volume or cylinder count that is not positive, or a volume that is not finite,
    // gives a default EngineVolumes.
    if (!(stroke > 0) || !(cylinder > 0) || !(cylinders > 0) || !std::isfinite(cylinder)) return {};
    // A format such as "######.0" less its last character would leave a bare period.
    std::string ccFormat(
        torqueFormat.substr(0, torqueFormat.empty() ? 0 : torqueFormat.size() - 1));
    EngineVolumes v;
    v.displacement = trim(formatNumber(cylinder * cylinders, torqueFormat)) + " cid";
    // The metric figures use the torque format less its last character, and a trailing period is
    // dropped: 349.85 cid × 16.39 ≈ 5734 ccs, and at compression 10 the chamber is 43.73 × 16.39 /
    // 9 ≈ 79.6 ccs.
    v.metricDisplacement = withoutTrailingPeriod(trim(
                               formatNumber(kCcPerCubicInch * cylinder * cylinders, ccFormat))) +
                           " ccs";
    // At a ratio of 1 or below there is no chamber to speak of.
    if (compressionRatio > 1)
        v.chamber =
            "Chmbr: " +
            withoutTrailingPeriod(
                trim(formatNumber(kCcPerCubicInch * cylinder / (compressionRatio - 1), ccFormat))) +
            " ccs";
    return v;
}

EngineVolumes engineVolumesOf(const Workspace& ws) {
    return engineVolumesOf(ws.current.specs, ws.preferences);
}

EngineVolumes engineVolumesOf(const SpecStore& specs, const Preferences& preferences) {
    auto spec = [&](int n) { return specs.number(section::Engine, n); };
    // Metric tests keep lengths in millimetres; the volumes are worked in inches.
    double perInch = preferences.metric() ? UnitFactors::of(true).length : 1.0;
    return engineVolumes(spec(engine_spec::Bore) / perInch, spec(engine_spec::Stroke) / perInch,
                         spec(engine_spec::Cylinders), spec(engine_spec::CompressionRatio),
                         preferences.torqueFormat);
}

EntryText fuelDeliveryNoteText(int position) {
    static constexpr const char* captions[] = {"Carb(s)", "EFI System", "Mech Inj"};
    static constexpr const char* systems[] = {"carburetor(s)", "electronic fuel injection system",
                                              "mechanical fuel injection system"};
    // Positions 0 and 1 pick the first two texts; any other position, negative ones included,
    // picks the mechanical injection text.
    std::size_t k = position == 0 ? 0 : position == 1 ? 1 : 2;
    return {captions[k], std::string("Type in most any comment to describe the ") + systems[k] +
                             ".  No entry is required.  p xx"};
}

EntryText portSizeText(int portShapePosition) {
    // Only position 1 is the rectangular port; every other position gets the round-port texts.
    if (portShapePosition == 1)
        return {"Avg Port Width, in",
                "Average width of the rectangular port in inches.  The port volume in CCs is "
                "width x height x length (inches) x 16.39."};
    return {"Avg Port Diameter, in",
            "Average diameter of the round port in inches.  The port volume in CCs is "
            "0.7854 x diameter x diameter x length (inches) x 16.39."};
}

std::string changeEngineNumberQuestion() {
    return "The current Engine Number was probably set when you started a New Test.  You will now "
           "be shown a simple menu for changing the Engine Number.  This menu is designed to keep "
           "some order with the Engine #s for easy tracking and organizing of your flow tests.  We "
           "recommend you do not change this Number unless you know there has been a mistake."
           "\n\nDo you still want to change the Engine Number ?";
}

bool changeEngineNumber(Workspace& ws, const EngineNumberScreen& screen) {
    // The question defaults to No, and declining returns before the number screen is shown.
    if (!ws.dialogs.askYesNo(changeEngineNumberQuestion(), kChangeEngineNumberTitle, Answer::No))
        return false;
    TestRecord& t = ws.current;
    const std::string current = t.specValue(section::Engine, engine_spec::EngineNumber);
    std::optional<std::string> chosen = screen(current);
    // A cancelled screen or a number that equals the current one after trimming changes nothing
    // and gives false.
    if (!chosen || trim(*chosen) == current) return false;
    t.setSpecValue(section::Engine, engine_spec::EngineNumber, trim(*chosen));
    // Both flags are set, so the engine and the test are each marked as changed.
    t.engineChanged = t.testChanged = true;
    return true;
}

Notices finishEngineSpecs(Workspace& ws) {
    TestRecord& t = ws.current;
    Notices notices;
    // Failing to save the customer list only adds a warning; the spark plug copy below still runs.
    if (!rememberCustomer(ws, t.specValue(section::Engine, engine_spec::Customer)))
        notices.emplace_back("The list of recent customers could not be saved in\n\n    " +
                                 ws.programFile(kCustomerFile).string(),
                             "Customer List", NoticeKind::Warning);
    // Spark plug entries typed on the Engine Specs are copied into the log book; blank ones leave
    // the log book's own values as they are.
    for (int k = 0; k < engine_spec::IgnitionEntries; ++k) {
        const std::string& value = t.specValue(section::Engine, engine_spec::SparkPlugs + k);
        if (!trim(value).empty())
            t.setSpecValue(section::EngineLog, engine_log_spec::SparkPlugs + k, value);
    }
    return notices;
}

void blankSpecs(TestRecord& test, int section, int count) {
    const SpecLayout& layout = test.specs.layout();
    for (int n = 0; n < count; ++n) {
        // List entries are blanked to "-1" and all other entries to empty text.
        bool list =
            layout.kind[static_cast<std::size_t>(layout.index(section, n))] == SpecKind::ListChoice;
        test.setSpecValue(section, n, list ? "-1" : "");
    }
}

bool engineLogBookKept(ApplicationType type) {
    // Every application type except Dyno keeps the log book.
    return type != ApplicationType::Dyno;
}

} // namespace kvl
