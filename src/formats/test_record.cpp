/*
 * Each accessor splits testPath with splitPath anew and returns one part: the folder, file name,
 * base name or last folder name.
 */
#include "formats/test_record.hpp"

#include "base/paths.hpp"

namespace kvl {

std::string TestRecord::testFolder() const {
    return splitPath(testPath).folder;
}
std::string TestRecord::testFileName() const {
    return splitPath(testPath).fileName;
}
std::string TestRecord::testBaseName() const {
    return splitPath(testPath).baseName;
}
std::string TestRecord::testFolderName() const {
    return splitPath(testPath).lastFolder;
}

} // namespace kvl
