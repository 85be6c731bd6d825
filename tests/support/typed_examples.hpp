#pragma once
// An example test as the program of another application type keeps it: copied, and converted
// the way opening it there converts a test saved by another type.

#include "formats/application_type.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "support/examples.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace kvl::testing {

// The path of the copied .CFG in `folder`, written by a program of `type`.
inline std::string copyExampleAs(ApplicationType type, const std::filesystem::path& folder,
                                 const std::string& name) {
    const std::string path = copyExample(folder, name);
    if (readBytes(path).rfind(fileMagic(type) + "\r\n", 0) == 0) return path;
    ScriptedDialogs dialogs;
    dialogs.expect("This file was saved by a", Answer::Yes).allowAny();
    Workspace ws(type, folder, dialogs);
    EXPECT_TRUE(readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    EXPECT_EQ(0u, readBytes(path).rfind(fileMagic(type) + "\r\n", 0)) << name;
    return path;
}

} // namespace kvl::testing
