#pragma once
// A printer for tests: it records every text, line and picture with its page, measures text at a
// fixed width per character and offers the font families it is given.

#include "reports/print_document.hpp"

#include <string>
#include <vector>

namespace kvl::testing {

class RecordingPrintDocument final : public PrintDocument {
  public:
    struct Text {
        int page;
        double x, y;
        std::string text;
        PrintFont font;
    };
    struct Line {
        int page;
        double x1, y1, x2, y2;
    };
    struct Picture {
        int page;
        std::string label;
        PrintRect area;
        bool keepProportions;
    };

    // A letter page at 1000 units to the inch; `landscape` as the printer's own setting.
    explicit RecordingPrintDocument(bool landscape = false, std::vector<std::string> families = {
                                                                "DejaVu Sans", "DejaVu Sans Mono"});

    std::string printerName() const override { return "Recording printer"; }
    std::vector<std::string> fontFamilies() const override { return families_; }
    void setOrientation(PageOrientation orientation) override;
    double pageWidth() const override { return landscape_ ? 11000 : 8500; }
    double pageHeight() const override { return landscape_ ? 8500 : 11000; }
    void setFont(const PrintFont& font) override { font_ = font; }
    const PrintFont& font() const override { return font_; }
    // Seven units per point for every character.
    double textWidth(const std::string& text) const override;
    double lineHeight() const override { return font_.points * 16; }
    void text(double x, double y, const std::string& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void picture(const PrintPicture& picture, PrintRect area, bool keepProportions) override;
    void newPage() override { ++page_; }
    bool finish() override;
    void abandon() override { abandoned = true; }

    // The texts of a page (1-based), or of every page with 0, in the order drawn.
    std::vector<std::string> textsOf(int page = 0) const;
    // The first text that contains `part`; nothing found: a text with page 0.
    Text find(const std::string& part) const;
    int pages() const { return page_; }

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
    bool finished = false, abandoned = false;
    // The orientation was set after something was drawn.
    bool orientationTooLate = false;
    bool failOnFinish = false;

  private:
    bool drawn() const { return !texts.empty() || !lines.empty() || !pictures.empty(); }

    bool landscape_;
    std::vector<std::string> families_;
    PrintFont font_;
    int page_ = 1;
};

// A picture of a given shape, for the layouts.
class ShapedPicture final : public PrintPicture {
  public:
    ShapedPicture(std::string label, double width, double height)
        : label_(std::move(label)), width_(width), height_(height) {}
    double naturalWidth() const override { return width_; }
    double naturalHeight() const override { return height_; }
    std::string label() const override { return label_; }

  private:
    std::string label_;
    double width_, height_;
};

} // namespace kvl::testing
