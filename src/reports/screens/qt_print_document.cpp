/*
 * Adapts the PrintDocument drawing calls to Qt, writing either to a QPrinter the caller keeps or
 * to a PDF through a QSaveFile, with device_ pointing at whichever paged device is in use. The
 * QPainter begins lazily in painting() on the first drawing call, so orientation can change only
 * before then. Once beginning fails, text, line, picture and newPage do nothing. finish commits
 * the PDF or checks the printer state; abandon, which the destructor also runs when finish was
 * never called, aborts the printer and discards the partial file.
 */
#include "reports/screens/qt_print_document.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QWidget>

namespace kvl {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

constexpr int kPdfResolution = 600;

} // namespace

QtPicture windowPicture(QWidget& window, bool clientAreaOnly) {
    // With clientAreaOnly false, the grab is of the top-level window that holds the widget, frame
    // included.
    QWidget& source = clientAreaOnly ? window : *window.window();
    const QPixmap bitmap = source.grab();
    // The bitmap is captured once and copied into the lambda, so every later paint uses this
    // snapshot, and the natural size is its pixel size.
    return QtPicture(bitmap.size(), source.windowTitle().toStdString(),
                     [bitmap](QPainter& painter, QRectF area) {
                         painter.drawPixmap(area, bitmap, QRectF(bitmap.rect()));
                     });
}

QtPrintDocument::QtPrintDocument(QPrinter& printer) : printer_(&printer), device_(&printer) {}

std::unique_ptr<QtPrintDocument> QtPrintDocument::pdfFile(const std::string& path) {
    // The private constructor leaves printer_ null, so printerName falls back to the path.
    std::unique_ptr<QtPrintDocument> d(new QtPrintDocument());
    d->path_ = path;
    d->file_ = std::make_unique<QSaveFile>(q(path));
    // When the file cannot be opened, the half-built document is destroyed and the caller gets
    // null.
    if (!d->file_->open(QIODevice::WriteOnly)) return nullptr;
    d->pdf_ = std::make_unique<QPdfWriter>(d->file_.get());
    // The PDF uses kPdfResolution dots per inch on portrait Letter pages with 10 mm margins.
    d->pdf_->setResolution(kPdfResolution);
    d->pdf_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    d->device_ = d->pdf_.get();
    return d;
}

QtPrintDocument::~QtPrintDocument() {
    if (!closed_) abandon();
}

std::string QtPrintDocument::printerName() const {
    return printer_ != nullptr ? printer_->printerName().toStdString() : path_;
}

std::vector<std::string> QtPrintDocument::fontFamilies() const {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families())
        names.push_back(family.toStdString());
    return names;
}

void QtPrintDocument::setOrientation(PageOrientation orientation) {
    // Once the painter has begun, later calls are ignored; PrinterDefault keeps the device's
    // current orientation.
    if (begun_ || orientation == PageOrientation::PrinterDefault) return;
    device_->setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

double QtPrintDocument::pageWidth() const {
    return device_->width();
}

double QtPrintDocument::pageHeight() const {
    return device_->height();
}

void QtPrintDocument::setFont(const PrintFont& font) {
    font_ = font;
    qfont_ = QFont(q(font.family));
    qfont_.setPointSizeF(font.points);
    qfont_.setBold(font.bold);
    // Before painting starts, painting() applies qfont_ when the painter begins.
    if (begun_) painter_.setFont(qfont_);
}

double QtPrintDocument::textWidth(const std::string& text) const {
    // Metrics are taken against the device, so widths and heights are in the same units as page
    // coordinates.
    return QFontMetricsF(qfont_, device_).horizontalAdvance(q(text));
}

double QtPrintDocument::lineHeight() const {
    return QFontMetricsF(qfont_, device_).lineSpacing();
}

bool QtPrintDocument::painting() {
    if (!begun_ && !failed_) {
        begun_ = painter_.begin(device_);
        // failed_ stops a second begin attempt, so every drawing call after one failure returns at
        // once.
        failed_ = !begun_;
        if (begun_) {
            painter_.setFont(qfont_);
            painter_.setBackgroundMode(Qt::TransparentMode);
            // The pen width scales with the device's logical dpi; for example 600 dpi gives 6.25.
            painter_.setPen(QPen(Qt::black, device_->logicalDpiX() / 96.0));
        }
    }
    return begun_;
}

void QtPrintDocument::text(double x, double y, const std::string& text) {
    if (!painting()) return;
    // The box is one line high and page-wide, and TextDontClip lets longer text run past it.
    painter_.drawText(QRectF(x, y, device_->width(), lineHeight()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, q(text));
}

void QtPrintDocument::line(double x1, double y1, double x2, double y2) {
    if (painting()) painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtPrintDocument::picture(const PrintPicture& picture, PrintRect area, bool keepProportions) {
    // Any PrintPicture that is not a QtPicture is skipped without notice.
    const auto* drawn = dynamic_cast<const QtPicture*>(&picture);
    if (drawn == nullptr || !painting()) return;
    QRectF target(area.x, area.y, area.width, area.height);
    // The picture is scaled to fit inside the area, anchored top-left; for example 800x600 into
    // 400x400 becomes 400x300. A zero natural size falls back to stretching.
    if (keepProportions && drawn->naturalWidth() > 0 && drawn->naturalHeight() > 0) {
        const QSizeF fitted = QSizeF(drawn->naturalWidth(), drawn->naturalHeight())
                                  .scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.topLeft(), fitted);
    }
    // save and restore keep the picture's painter changes out of later text and lines.
    painter_.save();
    drawn->paint(painter_, target);
    painter_.restore();
}

void QtPrintDocument::newPage() {
    if (painting()) device_->newPage();
}

bool QtPrintDocument::finish() {
    // Beginning here lets a document with no drawing still end properly; begun_ false means
    // failure.
    painting();
    const bool ended = begun_ && painter_.end();
    closed_ = true;
    // The PDF file replaces its target only when the painter ended; otherwise the write is
    // cancelled.
    if (file_) {
        pdf_.reset();
        if (!ended) {
            file_->cancelWriting();
            return false;
        }
        return file_->commit();
    }
    // Without file_, this object came from the printer constructor, so printer_ is set.
    return ended && printer_->printerState() != QPrinter::Error;
}

void QtPrintDocument::abandon() {
    closed_ = true;
    // The printer is aborted only when painting had begun.
    if (printer_ != nullptr && begun_) printer_->abort();
    if (begun_) painter_.end();
    if (file_) {
        pdf_.reset();
        file_->cancelWriting();
    }
}

} // namespace kvl
