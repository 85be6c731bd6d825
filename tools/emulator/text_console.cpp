#include "text_console.hpp"

namespace kvl::emulator {

// Stand-in until the menu's real commands arrive: it shows the menu and leaves on any line.

std::string TextConsole::enterMenu() {
    return "\r\nKorvalog II Main Menu\r\nMain #";
}

bool TextConsole::active() const {
    return false;
}

std::string TextConsole::take(std::string_view bytes) {
    return bytes.find('\r') != std::string_view::npos ? "\r\n" : "";
}

std::string TextConsole::idle(double) {
    return {};
}

} // namespace kvl::emulator
