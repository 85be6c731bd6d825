#include "app/program.hpp"

namespace kvl {

std::string updateTitle(ApplicationType type, const std::string& testFileName) {
    std::string product = productLine(type);
    if (testFileName.size() > 30) product = product.substr(0, 20);
    return product + "   [ " + testFileName + " ]";
}

std::string Program::title() const {
    return updateTitle(workspace.appType, workspace.current.testFileName());
}

} // namespace kvl
