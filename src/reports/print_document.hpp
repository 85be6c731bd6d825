#pragma once
// What every printout draws on: a printer's pages or a PDF file. Positions and sizes are in the
// device's units, fonts in points; the layouts measure the page and place everything in
// proportion to it, so the same layout serves any printer.

#include "reports/print_options.hpp"

#include <string>
#include <vector>

namespace kvl {

struct PrintFont {
    std::string family;
    double points = 10;
    bool bold = false;
};

struct PrintRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// A picture drawn by the platform (a chart as vector drawing, a window's bitmap); the layouts only
// know its shape.
class PrintPicture {
  public:
    virtual ~PrintPicture() = default;
    // The picture's natural size in any unit: only its proportions count.
    virtual double naturalWidth() const = 0;
    virtual double naturalHeight() const = 0;
    // What it shows, for messages and the tests' record.
    virtual std::string label() const = 0;
};

class PrintDocument {
  public:
    virtual ~PrintDocument() = default;

    virtual std::string printerName() const = 0;
    virtual std::vector<std::string> fontFamilies() const = 0;

    // Only before anything is drawn; PrinterDefault leaves the printer's own setting.
    virtual void setOrientation(PageOrientation orientation) = 0;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    virtual void setFont(const PrintFont& font) = 0;
    virtual const PrintFont& font() const = 0;
    virtual double textWidth(const std::string& text) const = 0;
    virtual double lineHeight() const = 0;

    // `y` is the top of the line of text.
    virtual void text(double x, double y, const std::string& text) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // Scaled into `area`, keeping its proportions (at the top left) or stretched to it.
    virtual void picture(const PrintPicture& picture, PrintRect area, bool keepProportions) = 0;
    virtual void newPage() = 0;

    // Ends the document; false when the printer or the file failed.
    virtual bool finish() = 0;
    // Drops the document: nothing reaches the printer, no file is left.
    virtual void abandon() = 0;
};

} // namespace kvl
