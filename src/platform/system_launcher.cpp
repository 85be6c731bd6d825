#include "platform/launcher.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvl {
namespace {

// The program's file as the shell would find it, resolved before forking: the child may only
// make async-signal-safe calls, and a PATH search is not one of them.
std::string findProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string_view::npos) return {};
        folders.remove_prefix(end + 1);
    }
}

void writeError(int fd, int error) {
    [[maybe_unused]] ssize_t written = ::write(fd, &error, sizeof error);
}

class SystemLauncher final : public Launcher {
  public:
    // The program is started as a grandchild that is handed to the system at once, so it never
    // stays behind as a zombie of ours, however long it runs. A pipe closed on exec tells
    // whether the exec itself succeeded.
    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        const std::string file = findProgram(program);
        if (file.empty()) return false;
        std::vector<std::string> words;
        words.push_back(program);
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) return false;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            const pid_t grandchild = ::fork();
            if (grandchild < 0) {
                writeError(report[1], errno);
                ::_exit(1);
            }
            if (grandchild > 0) ::_exit(0);
            // Its own session: closing the terminal we were started from leaves it running.
            ::setsid();
            ::execve(file.c_str(), argv.data(), environ);
            writeError(report[1], errno);
            ::_exit(127);
        }
        ::close(report[1]);
        bool started = child > 0;
        if (started) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            int error = 0;
            ssize_t got = 0;
            while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
            }
            started = got == 0;
        }
        ::close(report[0]);
        return started;
    }
};

} // namespace

std::unique_ptr<Launcher> makeSystemLauncher() {
    return std::make_unique<SystemLauncher>();
}

} // namespace kvl
