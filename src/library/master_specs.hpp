#pragma once
// The master copies of the logger specs ("stdKVL.orv") and the dyno specs ("stdIDyno.orv"): the
// logger and the dyno the user records with, which new tests start from and opened tests are
// compared against.

#include <string>

namespace kvl {

struct Workspace;

inline constexpr const char* kMasterLoggerFile = "stdKVL.orv";
inline constexpr const char* kMasterDynoFile = "stdIDyno.orv";

namespace master_action {
inline constexpr int Compare = 0;        // compare the current test with the master and report
inline constexpr int Save = 1;           // write the master
inline constexpr int LoadForEditing = 2; // into the comparison copy
inline constexpr int LoadIntoTest = 3;   // into the current test
} // namespace master_action

struct MasterSpecsResult {
    bool ok = false;          // the file was read or written
    int differences = 0;      // settings that differ (compare)
    bool typeDiffers = false; // the logger types differ (logger compare)
};

// `editingMaster`: the master itself is open for editing, so its values live in the comparison
// copy; saving takes them from there and a comparison reports nothing.
MasterSpecsResult masterLoggerSpecs(Workspace& ws, int action, bool editingMaster = false);
MasterSpecsResult masterDynoSpecs(Workspace& ws, int action, bool editingMaster = false);

} // namespace kvl
