/*
 * Turns one painting callback into a PNG, SVG or PDF file. writePicture sets up a device of the
 * requested kind and size, and paintOn runs the callback between a painter's begin and end, so a
 * failure at either end becomes false. ensurePaintingApplication creates a GUI application without
 * a display, once, for painting outside the window.
 */
#include "graphs/screens/picture_files.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace kvl {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns false when the painter cannot open the device, and otherwise returns end()'s result, so
// a device that fails while finishing also counts as a failure.
bool paintOn(QPaintDevice& device, QRect target,
             const std::function<void(QPainter&, QRect)>& paint) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    paint(painter, target);
    return painter.end();
}

} // namespace

void ensurePaintingApplication() {
    if (QCoreApplication::instance()) return;
    // Sets the offscreen platform only when none is chosen, so a platform named in the environment
    // still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication keeps references to argc and argv for as long as it
    // lives, and the application itself lives until the program exits.
    static int argc = 1;
    static char name[] = "kvl";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

bool writePicture(const std::string& path, PictureKind kind, QSize pixels,
                  const std::function<void(QPainter&, QRect)>& paint) {
    switch (kind) {
    case PictureKind::Png: {
        QImage image(pixels, QImage::Format_RGB32);
        return paintOn(image, image.rect(), paint) && image.save(q(path), "PNG");
    }
    case PictureKind::Svg: {
        QSvgGenerator svg;
        svg.setFileName(q(path));
        svg.setSize(pixels);
        // At a screen's resolution, pens keep the widths they have in the window.
        svg.setResolution(96);
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        return paintOn(svg, QRect(QPoint(0, 0), pixels), paint);
    }
    case PictureKind::Pdf: {
        // A 96 dpi pixel is 25.4/96 mm, about 0.2646 mm, so an 800 x 600 picture gives a page of
        // about 211.7 x 158.8 mm.
        constexpr double kMillimetresPerPixel = 25.4 / 96;
        QPdfWriter pdf(q(path));
        pdf.setPageSize(QPageSize(
            QSizeF(pixels.width() * kMillimetresPerPixel, pixels.height() * kMillimetresPerPixel),
            QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The target is the writer's own size in its device units rather than `pixels`, so the
        // callback fills the whole page.
        return paintOn(pdf, QRect(QPoint(0, 0), QSize(pdf.width(), pdf.height())), paint);
    }
    }
    // Reached only with a kind outside the switch's cases.
    return false;
}

} // namespace kvl
