#pragma once
// The Korvalog II text menu as the configuration functions use it: entering it, waiting for its
// answers, and moving a configuration image up ("U") and down ("D").

#include "logger/config_image.hpp"
#include "logger/serial_link.hpp"

#include <string>
#include <string_view>

namespace kvl {

// The menu's prompt.
inline constexpr std::string_view kMenuPrompt = "ain #";

// Byte 155, then the menu's greeting is awaited (more than 22 bytes, 1 second) and discarded.
void enterTextMenu(SerialLink& link);

enum class TextWait { Found, TimedOut, Aborted };

// Collects what arrives into `collected` until it ends with `wanted`, `seconds` pass or the user
// aborts. Reads one byte at a time so that nothing after `wanted` is taken.
TextWait waitForText(SerialLink& link, std::string_view wanted, double seconds,
                     std::string& collected);

struct UploadedImage {
    int size = 0;          // as the box announced it; 0 when it did not
    bool complete = false; // every announced byte arrived
    bool aborted = false;
    ConfigImage image;
};
UploadedImage uploadConfigImage(SerialLink& link);

enum class ImageSent { Accepted, Refused, Aborted };
// One attempt at sending `image` with "D".
ImageSent downloadConfigImage(SerialLink& link, const ConfigImage& image);

} // namespace kvl
