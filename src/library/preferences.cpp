/*
 * Loads and stores the preferences, which are split over two files in the program folder.
 * readPreferences passes parsePreferences a null pointer for each file it cannot read.
 * writePreferences writes both files even when the first one fails, and it reports success only
 * when both did. savePreferences turns a failure into a warning.
 */
#include "library/preferences.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "library/workspace.hpp"

namespace kvl {

void readPreferences(Workspace& ws) {
    std::string pref, pref2;
    const bool hasPref = readFileBytes(ws.programFile(kPrefFile).string(), pref);
    const bool hasPref2 = readFileBytes(ws.programFile(kPref2File).string(), pref2);
    parsePreferences(hasPref ? &pref : nullptr, hasPref2 ? &pref2 : nullptr, ws.preferences);
}

bool writePreferences(const Workspace& ws) {
    const Preferences& p = ws.preferences;
    bool first = saveFileAtomically(ws.programFile(kPrefFile).string(), encodePref(p)).ok;
    bool second = saveFileAtomically(ws.programFile(kPref2File).string(), encodePref2(p)).ok;
    return first && second;
}

void savePreferences(Workspace& ws) {
    if (!writePreferences(ws))
        ws.dialogs.inform("The Preferences could not be saved in the program folder " +
                              ws.programFolder.string() + ".",
                          "Preferences", Icon::Warning);
}

} // namespace kvl
