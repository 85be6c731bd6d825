#pragma once
// Starting another program (a text viewer, the mail client) with an argument list, never through
// a shell.

#include <memory>
#include <string>
#include <vector>

namespace kvl {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts `program` (looked up on the PATH) with `arguments` and does not wait for it; false
    // when it could not be started. A started program is never left behind as a zombie.
    virtual bool start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

std::unique_ptr<Launcher> makeSystemLauncher();

} // namespace kvl
