#pragma once
// Pictures written to files for export: the same painting as on screen, into a PNG, an SVG or a
// PDF page of the same proportions.

#include "graphs/graph_export.hpp"

#include <QRect>
#include <QSize>

#include <functional>
#include <string>

class QPainter;

namespace kvl {

// Painting text needs an application object with a platform, though not a display: the command
// line calls this before it paints.
void ensurePaintingApplication();

// `pixels` is the size on a 96 dpi screen; a PDF page takes that size in millimetres. False when
// the file cannot be written.
bool writePicture(const std::string& path, PictureKind kind, QSize pixels,
                  const std::function<void(QPainter&, QRect)>& paint);

} // namespace kvl
