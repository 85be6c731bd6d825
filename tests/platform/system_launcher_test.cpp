#include "platform/launcher.hpp"

#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// No child of ours is left, running or as a zombie.
bool noChildLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

TEST(SystemLauncher, AStartedProgramLeavesNoChildBehind) {
    auto launcher = makeSystemLauncher();
    EXPECT_TRUE(launcher->start("true", {}));
    EXPECT_TRUE(noChildLeft());
    // Still running when start returns (it waits for the end of a pipe that only this test
    // writes to): it is not ours to wait for either.
    int pipe[2];
    ASSERT_EQ(0, ::pipe(pipe));
    ASSERT_EQ(0, ::fcntl(pipe[1], F_SETFD, FD_CLOEXEC));
    EXPECT_TRUE(launcher->start("sh", {"-c", "read line <&" + std::to_string(pipe[0])}));
    EXPECT_TRUE(noChildLeft());
    ::close(pipe[1]);
    ::close(pipe[0]);
}

TEST(SystemLauncher, WhatCannotBeStartedIsFalseAndLeavesNoChild) {
    testing::TempFolder folder;
    const fs::path notAProgram = folder.path() / "viewer";
    testing::writeBytes(notAProgram, "\x01\x02 not a program");
    fs::permissions(notAProgram, fs::perms::owner_all);
    const fs::path notExecutable = folder.path() / "plain";
    testing::writeBytes(notExecutable, "#!/bin/sh\n");
    auto launcher = makeSystemLauncher();
    for (const std::string& program :
         {std::string("korvalog-no-such-viewer"), notAProgram.string(), notExecutable.string(),
          folder.path().string(), std::string()}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(launcher->start(program, {"x"}));
        EXPECT_TRUE(noChildLeft());
    }
}

// The arguments arrive one by one as given: no shell splits or expands them. The started program
// writes them into a pipe it inherits; reading to its end waits for the program without a clock.
TEST(SystemLauncher, PassesTheArgumentsAsTheyAre) {
    int pipe[2];
    ASSERT_EQ(0, ::pipe(pipe));
    const std::string script = "printf '%s|' \"$@\" >&" + std::to_string(pipe[1]);
    auto launcher = makeSystemLauncher();
    ASSERT_TRUE(
        launcher->start("sh", {"-c", script, "sh", "a b", "$(echo no)", "*", "x;y", "'q'", ""}));
    ::close(pipe[1]);
    std::string written;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    EXPECT_EQ("a b|$(echo no)|*|x;y|'q'||", written);
    EXPECT_TRUE(noChildLeft());
}

} // namespace
} // namespace kvl
