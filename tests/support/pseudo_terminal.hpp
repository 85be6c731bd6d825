#pragma once
// A pseudo-terminal the test makes itself: the code under test opens the device path as its
// serial port, and the test plays the far end on the master side.

#include <string>
#include <string_view>

namespace kvl::testing {

class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& devicePath() const { return path_; }
    int masterFd() const { return master_; }

    void write(std::string_view bytes);
    // Reads until `count` bytes have come or nothing has come for a generous bound (a test that
    // fails then shows the short reply instead of hanging).
    std::string read(std::size_t count);
    // Closes the far end, as an unplugged adapter does.
    void hangUp();

  private:
    int master_ = -1;
    std::string path_;
};

} // namespace kvl::testing
