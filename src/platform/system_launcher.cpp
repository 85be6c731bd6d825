#include "platform/launcher.hpp"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvl {
namespace {

class SystemLauncher final : public Launcher {
  public:
    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        std::vector<std::string> words;
        words.push_back(program);
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        reapFinished();
        pid_t child = 0;
        if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        started_.push_back(child);
        return true;
    }
    ~SystemLauncher() override { reapFinished(); }

  private:
    // The programs started run on their own; the ones that ended are collected here, never
    // waited for.
    void reapFinished() {
        std::vector<pid_t> running;
        for (pid_t pid : started_) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
        }
        started_ = running;
    }
    std::vector<pid_t> started_;
};

} // namespace

std::unique_ptr<Launcher> makeSystemLauncher() {
    return std::make_unique<SystemLauncher>();
}

} // namespace kvl
