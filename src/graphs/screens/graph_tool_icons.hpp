#pragma once
// Pictures of the graph window's toolbar buttons, drawn rather than shipped, so they stay sharp
// at any scale factor.

#include "graphs/graph_screen.hpp"

#include <QIcon>

namespace kvl {

QIcon graphToolIcon(GraphCommand command);

} // namespace kvl
