#pragma once
// Numbers typed on the command line.

#include "base/text.hpp"

#include <cmath>
#include <string>

namespace kvl {

// The whole text a number (as the program reads numbers) within [low, high].
inline bool numberArgument(const std::string& text, double low, double high, double& value) {
    if (!isNumberText(text)) return false;
    const double v = numberAtStart(text);
    if (!std::isfinite(v) || v < low || v > high) return false;
    value = v;
    return true;
}

} // namespace kvl
