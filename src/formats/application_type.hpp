#pragma once
// The application type is fixed at start-up; file magic, titles and the branches that differ
// between drag racing, road racing / circle track and dyno work follow from it.

#include <string>

namespace kvl {

enum class ApplicationType { DragRacing, RoadRacing, Dyno };

// The first line of this program's configuration files.
std::string fileMagic(ApplicationType type);

// The product line shown in the main window's title.
std::string productLine(ApplicationType type);

// The name of the kind, as the conversion question names it ("Drag Racing").
std::string kindName(ApplicationType type);

} // namespace kvl
