/*
 * Checks a bounded number field when it is left: a blank field passes, and any other text is
 * rewritten as its number and then checked against the bounds, both ends included.
 */
#include "graphs/number_field.hpp"

#include "base/text.hpp"

#include <cmath>

namespace kvl {

bool checkNumberField(UserDialogs& dialogs, const std::string& label, std::string& text,
                      double lower, double upper) {
    if (trim(text).empty()) return true;
    double value = numberAtStart(text);
    // A reading that is not finite counts as 0, so the field is rewritten and judged as zero.
    if (!std::isfinite(value)) value = 0;
    text = plainNumber(value);
    if (value >= lower && value <= upper) return true;
    dialogs.ask({label + " you entered = " + text + ".  Value must be between " +
                     signedText(lower) + " and " + signedText(upper) + " .",
                 "Warning", Buttons::Ok, Icon::Warning, Answer::Ok});
    return false;
}

} // namespace kvl
