#pragma once
// A program of the project run as the user runs it (the emulator, kvl), for the end-to-end tests:
// its output read without hanging on a program that prints nothing, and stopped when the test
// ends.

#include <string>
#include <vector>

namespace kvl::testing {

class ChildProcess {
  public:
    // Standard output is read by the test; standard error goes to `errorFile` when given.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& errorFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line of output; empty when none comes within a generous bound.
    std::string firstLine();
    // The rest of the output until the program ends, and its exit status (-1: killed or not run).
    std::string readToEnd();
    int wait();
    // Asks the program to end (SIGTERM) and waits for it; its exit status.
    int stop();

  private:
    int pid_ = -1;
    int output_ = -1;
    int status_ = -1;
};

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs a program to its end.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args);

} // namespace kvl::testing
