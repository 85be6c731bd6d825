#pragma once
// The user's preferences in the program folder.

#include "formats/preferences.hpp"

namespace kvl {

struct Workspace;

// Reads "pref" then "pref2" into the workspace's preferences; items the files do not hold keep
// their values. A colour table that is not whole becomes the standard table.
void readPreferences(Workspace& workspace);

// Writes both files whole. The suspension paths belong to the program configuration, not here.
// False when a file could not be written (the old file then stays as it was).
bool writePreferences(const Workspace& workspace);

// Writes both files and tells the user when they could not be written.
void savePreferences(Workspace& workspace);

} // namespace kvl
