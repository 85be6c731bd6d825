#pragma once
// Texts cross into Qt as UTF-8, as the program holds them in memory.

#include <QString>

#include <string>

namespace kvl {

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace kvl
