#pragma once
// The check of a number field when the user leaves it, shared by every screen of the graphs that
// takes numbers within bounds.

#include "platform/user_dialogs.hpp"

#include <string>

namespace kvl {

// Leaves an empty field alone; otherwise rewrites `text` as the number it reads and, when that is
// outside the bounds, warns with the field's label and the bounds. False after a warning: the
// focus goes back to the field.
bool checkNumberField(UserDialogs& dialogs, const std::string& label, std::string& text,
                      double lower, double upper);

} // namespace kvl
