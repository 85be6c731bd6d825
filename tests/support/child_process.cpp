/*
 * Runs a program as a child process. Its standard output goes to a pipe that the test reads, and
 * its standard error goes to a file when one is given. The constructor forks and execs. The
 * readers poll the pipe with a long timeout, so a silent child cannot hang the test. wait reaps
 * the child once and caches its status, stop sends SIGTERM before waiting, and the destructor
 * stops a child still running. runProgram reads all the output, waits, and then reads the error
 * file from a temporary folder.
 */
#include "support/child_process.hpp"

#include "support/temp_folder.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace kvl::testing {

namespace {
// Long enough for a loaded machine running a sanitizer build; a test that fails then shows what
// came instead of hanging.
constexpr int kOutputMilliseconds = 60000;
} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& errorFile) {
    int out[2];
    // If the pipe fails, pid_ and output_ stay -1: wait returns -1 and the destructor does
    // nothing.
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    // In the child, both pipe ends are closed after dup2, so the parent sees end of file once the
    // program exits. If execv returns, the child exits with 127.
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        if (!errorFile.empty()) {
            const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, 2);
        }
        ::close(out[0]);
        ::close(out[1]);
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    output_ = out[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) stop();
    if (output_ >= 0) ::close(output_);
}

std::string ChildProcess::firstLine() {
    std::string line;
    pollfd ready{output_, POLLIN, 0};
    char c = 0;
    // Reading one byte at a time consumes nothing past the newline, and the loop also stops on
    // timeout or end of file.
    while (::poll(&ready, 1, kOutputMilliseconds) > 0 && ::read(output_, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

std::string ChildProcess::readToEnd() {
    std::string text;
    pollfd ready{output_, POLLIN, 0};
    char buffer[4096];
    while (::poll(&ready, 1, kOutputMilliseconds) > 0) {
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

int ChildProcess::wait() {
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A child ended by a signal has no exit code, so its status is recorded as -1.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    return status_;
}

int ChildProcess::stop() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    return wait();
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    TempFolder folder;
    const std::string errorFile = folder.file("stderr");
    RunResult result;
    ChildProcess child(program, args, errorFile);
    result.out = child.readToEnd();
    result.exitCode = child.wait();
    std::ifstream err(errorFile);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

} // namespace kvl::testing
