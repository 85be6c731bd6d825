/*
 * Builds the window caption for the open test and saves the program settings, writing the
 * clean-shutdown marker only after the configuration is written.
 */
#include "app/program.hpp"

#include "base/file_save.hpp"

namespace kvl {

std::string updateTitle(ApplicationType type, const std::string& testFileName) {
    std::string product = productLine(type);
    if (testFileName.size() > 30) product = product.substr(0, 20);
    return product + "   [ " + testFileName + " ]";
}

bool saveProgramSettings(Program& program) {
    Workspace& ws = program.workspace;
    // A failed configuration write returns false before the marker is written, so the marker is
    // not refreshed for that save.
    if (!writeProgramConfig(ws, program.config)) return false;
    return saveFileAtomically(ws.programFile(kShutdownMarker).string(),
                              std::string(kShutdownMarkerText) + "\r\n")
        .ok;
}

std::string Program::title() const {
    return updateTitle(workspace.appType, workspace.current.testFileName());
}

} // namespace kvl
