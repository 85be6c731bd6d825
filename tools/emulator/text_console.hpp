#pragma once
// The logger's text side: the menu it shows after byte 155 (memory check, segment count,
// configuration image up and down) and the debug console of the RPM check ("DEBUG", "T R"). The
// byte-command side hands it the bytes while it is active.

#include "logger_image.hpp"

#include <string>
#include <string_view>

namespace kvl::emulator {

class TextConsole {
  public:
    explicit TextConsole(LoggerImage& image) : image_(image) {}

    // Byte 155 arrived: the menu is shown; returns its text (the prompt contains "Main" and
    // "ain #").
    std::string enterMenu();
    // A printable byte arrived in command mode: the start of a debug console command.
    bool active() const;
    // Bytes the program sent while active(); returns what the logger answers now.
    std::string take(std::string_view bytes);
    // Time passes (the RPM check streams tach lines); returns what the logger sends meanwhile.
    std::string idle(double seconds);

  private:
    LoggerImage& image_;
};

} // namespace kvl::emulator
