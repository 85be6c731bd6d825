/*
 * Only the selection flags are normalised; the input values stay as typed.
 */
#include "graphs/report_settings.hpp"

namespace kvl {

void normalise(ReportSettings& s) {
    normaliseFlags(s.selected);
}

} // namespace kvl
