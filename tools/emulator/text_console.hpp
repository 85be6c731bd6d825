#pragma once
// The logger's text side: the menu it shows after byte 155 (memory check, segment count,
// configuration image up and down) and the debug console of the RPM check ("DEBUG", "T R"). The
// byte-command side hands it the bytes while it is active, and a printable byte in command mode
// (the start of "DEBUG", or the second "Q" of a program leaving the menu).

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
    // The menu or the debug console is open: every byte is the console's.
    bool active() const;
    // Bytes the program sent while active(); returns what the logger answers now.
    std::string take(std::string_view bytes);
    // Time passes (the RPM check streams tach lines); returns what the logger sends meanwhile.
    std::string idle(double seconds);

  private:
    enum class Mode { Command, Menu, Settings, Upload, Download, Debug, Tach };

    std::string takeByte(char byte);
    std::string line(const std::string& text);
    std::string menuLine(const std::string& text);
    std::string uploadAnswer(char byte);
    std::string downloadByte(char byte);
    std::string verdict();
    std::string packetAt(std::size_t offset) const;
    std::string tachLine();
    void setSegments(int count);
    void erase();

    LoggerImage& image_;
    Mode mode_ = Mode::Command;
    std::string line_;
    bool memoryMode_ = false;
    std::size_t uploadOffset_ = 0;
    std::size_t downloadSize_ = 0;
    std::string frame_;
    ConfigImage received_;
    double tachClock_ = 0;
    long tachLines_ = 0;
};

} // namespace kvl::emulator
