/*
 * Opens, blanks and saves the current test's engine specs through the workspace's dialogs and
 * config-file routines. Before an open, readyToReplaceEngine asks about unsaved engine changes.
 * Blanking offers to save first and leaves the specs alone when that save fails. Saving gives an
 * unnamed engine file a default name and restores the old path when the write fails.
 */
#include "specs/engine_files.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "specs/engine_specs.hpp"

namespace kvl {
namespace {

bool unnamed(const std::string& path) {
    // A blank file name, or "Untitled" in any letter case, counts as unnamed.
    std::string name = trim(splitPath(path).fileName);
    return name.empty() || equalsNoCase(name, "Untitled");
}

// Yes saves under a new name instead of opening, as the library screens do.
bool readyToReplaceEngine(Workspace& ws) {
    if (!ws.current.engineChanged) return true;
    std::string name = splitPath(ws.current.enginePath).fileName;
    if (trim(name).empty()) name = "Untitled";
    Answer answer = ws.dialogs.ask(
        {"Save your changes to " + name + " ?\n\nChanges you have made to " + name +
             " since you Opened it will be lost unless you save them now by clicking on Yes.",
         "Update Current File before Opening New Engine", Buttons::YesNoCancel, Icon::Question,
         Answer::Yes});
    // The result of the save is not checked.
    if (answer == Answer::Yes) saveEngineFileAs(ws);
    // Yes saves under a new name and still returns false, as does Cancel; only No lets the open go
    // ahead.
    return answer == Answer::No;
}

} // namespace

bool newEngineSpecs(Workspace& ws) {
    // Answering No leaves every spec unchanged.
    if (!ws.dialogs.askYesNo("Do you want to erase all these Engine specs?\nIf you answer Yes, all "
                             "specs on this menu and the Engine Details menu will be blanked out.",
                             "Erase All Specs", Answer::No))
        return false;
    // Specs that could not be saved are not blanked: they would be lost.
    if (ws.dialogs.askYesNo("Save these specs to a file before blanking out these inputs?  (If you "
                            "say No, you must re-enter these specs by hand to recreate them.)",
                            "Save Inputs", Answer::Yes) &&
        !saveEngineFileAs(ws))
        return false;
    TestRecord& t = ws.current;
    blankSpecs(t, section::Engine, kEngineEntries);
    t.setSpecValue(section::Engine, engine_spec::Customer, ""); // kept as its text
    blankSpecs(t, section::EngineLog, engine_log_spec::Entries);
    t.texts.engineComments.clear();
    // The "Untitled" path is one unnamed() recognises, so the next plain save picks
    // kUnnamedEngine.
    t.enginePath = ws.programFile(kEngineFolder).append("Untitled").string();
    t.engineChanged = false;
    // The engine file counts as unchanged, but the test now holds blank specs and is marked
    // changed.
    t.testChanged = true;
    return true;
}

bool openEngineFile(Workspace& ws) {
    if (!readyToReplaceEngine(ws)) return false;
    return readConfigFile(ws, ConfigKind::Engine, ReadPurpose::Library, {}).ok();
}

bool openExampleEngineFile(Workspace& ws) {
    if (!readyToReplaceEngine(ws)) return false;
    const std::string folder = ws.programFile(kExampleEngineFolder).string();
    // The loop ends on cancel or on any result other than kNotOurFile.
    while (true) {
        auto chosen = ws.dialogs.chooseFile("Open an Example Engine File", folder,
                                            {"All Files (*.*)"}, false);
        if (!chosen) return false;
        ConfigReadResult r = readConfigFile(ws, ConfigKind::Engine, ReadPurpose::Open, *chosen);
        // A file that is not an engine file of this type: choose again.
        if (r.validFile != kNotOurFile) return r.ok();
    }
}

bool saveEngineFile(Workspace& ws) {
    std::string& path = ws.current.enginePath;
    const std::string before = path;
    // path refers into the test, so the default name is set there before writing; restoring it on
    // failure keeps the test off a file that was never written.
    if (unnamed(path)) path = ws.programFile(kEngineFolder).append(kUnnamedEngine).string();
    if (writeConfigFile(ws, ConfigKind::Engine, WriteMode::OwnPath)) return true;
    path = before;
    return false;
}

bool saveEngineFileAs(Workspace& ws) {
    return writeConfigFile(ws, ConfigKind::Engine, WriteMode::AskName);
}

} // namespace kvl
