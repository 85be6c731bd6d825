#pragma once
// The printing interface over Qt's print support: a printer chosen in the print dialog, or a PDF
// file that is written whole or not at all.

#include "reports/print_document.hpp"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <string>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QSaveFile;
class QWidget;

namespace kvl {

// A picture the Qt side paints: a chart drawn as vectors, or a window's bitmap.
class QtPicture final : public PrintPicture {
  public:
    QtPicture(QSizeF natural, std::string label, std::function<void(QPainter&, QRectF)> paint)
        : natural_(natural), label_(std::move(label)), paint_(std::move(paint)) {}

    double naturalWidth() const override { return natural_.width(); }
    double naturalHeight() const override { return natural_.height(); }
    std::string label() const override { return label_; }
    void paint(QPainter& painter, QRectF area) const { paint_(painter, area); }

  private:
    QSizeF natural_;
    std::string label_;
    std::function<void(QPainter&, QRectF)> paint_;
};

// A bitmap copy of a window: the whole window with its frame, or its client area only.
QtPicture windowPicture(QWidget& window, bool clientAreaOnly);

class QtPrintDocument final : public PrintDocument {
  public:
    // Onto a printer the caller keeps.
    explicit QtPrintDocument(QPrinter& printer);
    // Into a PDF file; nothing when the file cannot be created.
    static std::unique_ptr<QtPrintDocument> pdfFile(const std::string& path);
    ~QtPrintDocument() override;

    std::string printerName() const override;
    std::vector<std::string> fontFamilies() const override;
    void setOrientation(PageOrientation orientation) override;
    double pageWidth() const override;
    double pageHeight() const override;
    void setFont(const PrintFont& font) override;
    const PrintFont& font() const override { return font_; }
    double textWidth(const std::string& text) const override;
    double lineHeight() const override;
    void text(double x, double y, const std::string& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void picture(const PrintPicture& picture, PrintRect area, bool keepProportions) override;
    void newPage() override;
    bool finish() override;
    void abandon() override;

  private:
    QtPrintDocument() = default;
    // The painter starts with the first drawing, so a document abandoned before it prints nothing.
    bool painting();

    QPrinter* printer_ = nullptr;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* device_ = nullptr;
    std::string path_;
    QPainter painter_;
    QFont qfont_;
    PrintFont font_;
    bool begun_ = false, failed_ = false, closed_ = false;
};

} // namespace kvl
