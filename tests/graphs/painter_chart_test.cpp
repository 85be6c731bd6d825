/*
 * Renders PainterChart pictures into QImage buffers and checks pixels against the layout the chart
 * reports for the same painter and rectangle, converting data positions with
 * ChartLayout::toDevice. The helpers build a fixed diagonal chart, render it over a magenta fill
 * and look for palette colours in a 3x3 block, since unblended lines can fall a pixel off. Further
 * tests cover axis divisions, line patterns, point storage, the draw callback, the logical-unit
 * PainterSurface with its exclusive-or mode, long CurveSeries data with gaps, column shares of
 * PixelLayer and writing PNG, SVG and PDF files.
 */
#include "graphs/chart_style.hpp"
#include "graphs/curve_series.hpp"
#include "graphs/screens/painter_chart.hpp"
#include "graphs/screens/picture_files.hpp"
#include "graphs/screens/pixel_layer.hpp"
#include "support/temp_folder.hpp"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kvl {
namespace {

// These are palette indices handed to paletteColour; kGrid is the colour the tests expect grid
// lines to be drawn in.
constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr int kRed = 12;
constexpr int kGrid = 8;
const QSize kSize(400, 300);

// 0-10 on both axes in 5 divisions of 2, white back, a thick red diagonal.
PainterChart diagonalChart(GridKind grid = GridKind::Standard) {
    PainterChart chart;
    chart.setCurveCount(1);
    chart.setPointCount(2);
    chart.setPoint(0, 0, 0, 0);
    chart.setPoint(0, 1, 10, 10);
    chart.setCurveColour(0, kRed);
    chart.setCurveThickness(0, 6);
    chart.setBackColour(kWhite);
    chart.setForegroundColour(kBlack);
    chart.setGrid(grid);
    for (ChartAxis axis : {ChartAxis::X, ChartAxis::Y})
        chart.setAxis(axis, {10, 0, 5, true, ""});
    return chart;
}

// Any pixel that renderChart leaves unpainted stays magenta, so a white corner later shows the
// back was painted over the whole rectangle.
QImage rendered(const PainterChart& chart) {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    renderChart(chart, image, image.rect());
    return image;
}

// The layout is asked for with a painter on the same image and rectangle that rendered used, so
// toDevice maps to the very pixels drawn. The painter ends when it goes out of scope.
ChartLayout layoutOn(const PainterChart& chart, QImage& image) {
    QPainter painter(&image);
    return chart.layout(painter, image.rect());
}

// Lines without blending fall on one of the pixels next to their exact position.
bool colourNear(const QImage& image, QPointF at, int colour) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            QPoint p(static_cast<int>(std::floor(at.x())) + dx,
                     static_cast<int>(std::floor(at.y())) + dy);
            if (image.rect().contains(p) && image.pixelColor(p) == paletteColour(colour))
                return true;
        }
    return false;
}

TEST(PainterChart, BackCurveAndGridFallWhereTheAxesPutThem) {
    PainterChart chart = diagonalChart();
    QImage image = rendered(chart);
    ChartLayout layout = layoutOn(chart, image);

    // Opposite corners being white rather than magenta show that the back colour covers the whole
    // image, not just the plot.
    EXPECT_EQ(paletteColour(kWhite), image.pixelColor(1, 1));
    EXPECT_EQ(paletteColour(kWhite), image.pixelColor(kSize.width() - 2, kSize.height() - 2));
    ASSERT_GT(layout.plot.width(), 200);
    ASSERT_GT(layout.plot.height(), 150);
    // The diagonal has equal x and y, so these points lie on the thick red curve.
    for (double along : {2.5, 5.0, 7.5})
        EXPECT_EQ(paletteColour(kRed), image.pixelColor(layout.toDevice(along, along).toPoint()))
            << "curve at " << along;
    // Divisions away from the curve, on each axis.
    EXPECT_TRUE(colourNear(image, layout.toDevice(2, 8), kGrid));
    EXPECT_TRUE(colourNear(image, layout.toDevice(8, 4), kGrid));
    // Divisions fall at even values, so x 3 and y 7 lie midway between grid lines in both
    // directions.
    EXPECT_FALSE(colourNear(image, layout.toDevice(3, 7), kGrid)) << "between divisions";
}

// Dots of the fine grid at x = 1 (a division of 2 splits in two), clear of the grid lines across.
int fineGridDots(GridKind grid) {
    PainterChart chart = diagonalChart(grid);
    QImage image = rendered(chart);
    ChartLayout layout = layoutOn(chart, image);
    int dots = 0;
    // The scan runs from y 7.7 down to 6.3 in data units, staying clear of the grid lines at 6 and
    // 8. Device y grows downward, so 7.7 gives the smaller pixel row.
    int x = static_cast<int>(std::floor(layout.toDevice(1, 0).x()));
    for (int y = static_cast<int>(layout.toDevice(0, 7.7).y());
         y < static_cast<int>(layout.toDevice(0, 6.3).y()); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(x + dx, y) == paletteColour(kGrid)) ++dots;
    return dots;
}

TEST(PainterChart, FineGridAddsLinesBetweenDivisionsAndNoGridDrawsNone) {
    // Standard divisions of 2 put no line at x 1, so only the fine grid can put dots there.
    EXPECT_GT(fineGridDots(GridKind::Fine), 3);
    EXPECT_EQ(0, fineGridDots(GridKind::Standard));

    PainterChart chart = diagonalChart(GridKind::None);
    QImage image = rendered(chart);
    EXPECT_FALSE(colourNear(image, layoutOn(chart, image).toDevice(2, 8), kGrid));
}

TEST(PainterChart, AutomaticAxesFollowTheDataAndUserAxesCountDivisionsFromZero) {
    PainterChart chart = diagonalChart();
    chart.setPoint(0, 1, 7300, 10);
    // An empty setting makes the X axis automatic: data up to 7300 gives 0 to 8000 in steps of
    // 1000.
    chart.setAxis(ChartAxis::X, {});
    // Across 0 the divisions count the larger side: 5 of 10 up to 50.
    chart.setAxis(ChartAxis::Y, {50, -5, 5, true, ".000"});
    // Only the layout is read here, so the image is never filled or rendered.
    QImage image(kSize, QImage::Format_RGB32);
    ChartLayout layout = layoutOn(chart, image);

    EXPECT_EQ(0, layout.x.minimum);
    EXPECT_EQ(8000, layout.x.maximum);
    EXPECT_EQ(1000, layout.x.step);
    EXPECT_EQ("#####0", layout.x.labelFormat);
    EXPECT_EQ(10, layout.y.step);
    EXPECT_EQ(".000", layout.y.labelFormat);
    EXPECT_EQ((std::vector<double>{0, 10, 20, 30, 40, 50}), layout.y.divisions());
}

TEST(PainterChart, AxisDivisions) {
    struct Case {
        DrawnAxis axis;
        std::vector<double> values;
    };
    // Each axis is minimum, maximum, step and label format. Divisions are the multiples of the
    // step inside the range, so -25 to 5 by 10 starts at -20, and a zero step or an empty range
    // gives none.
    const Case cases[] = {
        {{-8, 48, 8, ""}, {-8, 0, 8, 16, 24, 32, 40, 48}},
        {{0.25, 1.75, 0.25, ""}, {0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75}},
        {{-25, 5, 10, ""}, {-20, -10, 0}},
        {{0, 10, 0, ""}, {}},
        {{5, 5, 1, ""}, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> values = c.axis.divisions();
        ASSERT_EQ(c.values.size(), values.size()) << c.axis.minimum << " to " << c.axis.maximum;
        // EXPECT_NEAR allows for floating-point rounding in fractional steps such as 0.25.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(c.values[i], values[i], 1e-9) << c.axis.minimum << " to " << c.axis.maximum;
    }
}

// Columns along a thin horizontal black curve at y = 5 that have ink near the line.
std::pair<int, int> inkedColumns(bool patternsOn) {
    // The grid is off so only the curve can darken pixels, and the diagonal's thickness is set
    // back to 1 so that gaps between dashes show.
    PainterChart chart = diagonalChart(GridKind::None);
    chart.setPoint(0, 0, 0, 5);
    chart.setPoint(0, 1, 10, 5);
    chart.setCurveColour(0, kBlack);
    chart.setCurveThickness(0, 1);
    chart.setCurvePattern(0, 1);
    chart.setPatternsOn(patternsOn);
    QImage image = rendered(chart);
    ChartLayout layout = layoutOn(chart, image);
    int row = static_cast<int>(layout.toDevice(0, 5).y());
    int inked = 0;
    int columns = 0;
    // Columns from x 1 to 9 keep clear of the plot edges. A column counts as inked when any of the
    // five rows around the line is darker than gray 128.
    for (int x = static_cast<int>(layout.toDevice(1, 5).x());
         x < static_cast<int>(layout.toDevice(9, 5).x()); ++x, ++columns) {
        bool ink = false;
        for (int y = row - 2; y <= row + 2; ++y)
            ink = ink || qGray(image.pixel(x, y)) < 128;
        if (ink) ++inked;
    }
    return {inked, columns};
}

TEST(PainterChart, PatternsShowOnlyWhenTurnedOn) {
    auto [solid, solidColumns] = inkedColumns(false);
    // A solid line leaves no column blank. Pattern 1 with patterns on must leave some columns
    // blank yet still ink more than a quarter of them.
    EXPECT_EQ(solidColumns, solid);
    auto [dashed, dashedColumns] = inkedColumns(true);
    EXPECT_GT(dashed, dashedColumns / 4);
    EXPECT_LT(dashed, dashedColumns - 10) << "a dashed line has gaps";
}

TEST(PainterChart, PointsOutsideTheCountsAreIgnored) {
    PainterChart chart;
    chart.setCurveCount(2);
    chart.setPointCount(3);
    // Only this call is inside 2 curves of 3 points each. Curve 2 and point 3 are one past their
    // counts, so the next two calls must change nothing, and reads there give 0.
    chart.setPoint(1, 2, 4, 5);
    chart.setPoint(2, 0, 9, 9);
    chart.setPoint(0, 3, 9, 9);
    chart.setPointHidden(1, 2, true);
    EXPECT_EQ(4, chart.pointX(1, 2));
    EXPECT_EQ(5, chart.pointY(1, 2));
    EXPECT_TRUE(chart.pointHidden(1, 2));
    EXPECT_EQ(0, chart.pointX(2, 0));
    // Growing the counts keeps what was set.
    chart.setPointCount(10);
    chart.setCurveCount(3);
    EXPECT_EQ(4, chart.pointX(1, 2));
    EXPECT_EQ(0, chart.pointX(2, 9));
}

TEST(PainterChart, DrawAsksTheViewToRepaint) {
    PainterChart chart;
    int repaints = 0;
    // A draw before any callback is set must do nothing, so only the second draw counts.
    chart.draw();
    chart.onDraw([&] { ++repaints; });
    chart.draw();
    EXPECT_EQ(1, repaints);
}

TEST(PainterSurface, LogicalUnitsRunUpwardAcrossTheArea) {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterSurface surface(painter, image.rect());
    surface.clear(kWhite);
    // Logical units run from 0 to 1000 along each side with y upward. On 200 by 100 pixels, y 900
    // lands at row 100 - 0.9 * 100 = 10 and x 100 at column 20.
    surface.line({0, 900}, {1000, 900}, 1, 0, kRed);
    surface.rectangle({100, 100}, 300, 200, 1, kBlack);
    // The painter is ended so the drawing is finished before any pixel is read.
    painter.end();

    EXPECT_TRUE(colourNear(image, {100, 10}, kRed)) << "near the top";
    EXPECT_EQ(paletteColour(kWhite), image.pixelColor(100, 90));
    // Lower left (20, 90), upper right (80, 70).
    EXPECT_TRUE(colourNear(image, {50, 90}, kBlack));
    EXPECT_TRUE(colourNear(image, {50, 70}, kBlack));
    EXPECT_TRUE(colourNear(image, {80, 80}, kBlack));
    EXPECT_EQ(paletteColour(kWhite), image.pixelColor(50, 80)) << "an outline, not filled";
}

TEST(PainterSurface, ExclusiveOrDrawnTwiceRestoresThePicture) {
    QImage image = rendered(diagonalChart());
    const QImage before = image.copy();
    QPainter painter(&image);
    PainterSurface surface(painter, image.rect());
    surface.loadFont(1, 120, 90);
    // A rectangle, a wide line and text are all drawn, so each kind of drawing must undo itself
    // under exclusive-or.
    auto outline = [&] {
        surface.rectangle({200, 200}, 500, 400, 1, kWhite);
        surface.line({0, 0}, {1000, 1000}, 2, 1, kWhite);
        surface.text(1, {500, 800}, "Outline", kWhite);
    };
    surface.setMode(DrawMode::ExclusiveOr);
    outline();
    painter.end();
    EXPECT_NE(before, image);

    // QPainter::begin resets the painter's settings, so the mode is set again on the reopened
    // painter before the second pass.
    painter.begin(&image);
    surface.setMode(DrawMode::ExclusiveOr);
    outline();
    surface.setMode(DrawMode::Normal);
    painter.end();
    EXPECT_EQ(before, image);
}

TEST(PainterSurface, TextWidthIsInLogicalUnitsAlongTheText) {
    QImage image(400, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterSurface surface(painter, image.rect());
    surface.loadFont(1, 100, 0);
    surface.loadFont(2, 200, 0);
    surface.loadFont(3, 100, 90);
    const std::string title = "Engine RPM";

    double small = surface.textWidth(1, title);
    EXPECT_GT(small, 0);
    EXPECT_GT(surface.textWidth(2, title), 1.5 * small);
    // Upward the view is half as tall as it is wide, so each unit is half the pixels.
    EXPECT_NEAR(2 * small, surface.textWidth(3, title), 0.01 * small);
    EXPECT_GT(surface.textWidth(1, title + title), 1.5 * small);
}

// 200,000 rows on 400 pixels: the one row at 100 over 10 still shows, scaled by the multiplier and
// moved by the shift, and the automatic axes make room for it; rows without a reading break the
// line. Thin lines are set pixel by pixel, thicker ones stroked.
TEST(PainterChart, SeriesKeepsAOneRowSpikeAndBreaksAtGaps) {
    // Hundreds of rows share each pixel column, so the spike is one row among many; rows 40000 to
    // 59999 have no reading.
    constexpr int kRows = 200000, kSpikeRow = 123457, kGapFirst = 40000, kGapLast = 60000;
    constexpr double kStep = 0.01, kShift = 10, kMultiplier = 2;
    std::vector<double> y(kRows, 10.0);
    y[kSpikeRow] = 100;
    y[0] = 0; // the axis from 0, so that the base line is inside the plot
    std::fill(y.begin() + kGapFirst, y.begin() + kGapLast, CurveSeries::kNoReading);
    for (int thickness : {1, 2}) {
        SCOPED_TRACE(thickness);
        PainterChart chart;
        chart.setCurveCount(1);
        chart.setPointCount(1);
        // With multiplier 2 and shift 10, the base value 10 plots at 20, the spike at 200, and row
        // r at x = r * 0.01 - 10.
        chart.setCurveSeries(0, std::make_shared<CurveSeries>(SeriesX(0, kStep, kRows), y),
                             kMultiplier, kShift);
        chart.setCurveColour(0, kRed);
        chart.setCurveThickness(0, thickness);
        chart.setBackColour(kWhite);
        chart.setGrid(GridKind::None);
        QImage image = rendered(chart);
        ChartLayout layout = layoutOn(chart, image);

        EXPECT_GE(layout.y.maximum, 200);
        EXPECT_LE(layout.x.minimum, -kShift);
        EXPECT_GE(layout.x.maximum, (kRows - 1) * kStep - kShift);
        // Row 123457 sits at 1234.57 - 10 = 1224.57. 300 units to its left the curve is only the
        // base line at 20.
        double spikeX = kSpikeRow * kStep - kShift;
        EXPECT_TRUE(colourNear(image, layout.toDevice(spikeX, 190), kRed));
        EXPECT_FALSE(colourNear(image, layout.toDevice(spikeX - 300, 190), kRed));
        EXPECT_TRUE(colourNear(image, layout.toDevice(spikeX - 300, 20), kRed)) << "the base line";
        // Integer division gives row 50000, so the middle of the gap is x 490. 110 units to the
        // left, x 380 is row 39000, which comes before the gap.
        double gapMiddle = (kGapFirst + kGapLast) / 2 * kStep - kShift;
        EXPECT_FALSE(colourNear(image, layout.toDevice(gapMiddle, 20), kRed)) << "the gap";
        EXPECT_TRUE(colourNear(image, layout.toDevice(gapMiddle - 110, 20), kRed));
    }
}

// A curve of nothing but gaps draws no line, and the axes still have a scale.
TEST(PainterChart, ACurveWithoutReadingsDrawsAxesAndNoLine) {
    // Every row is kNoReading, so the automatic axes have no data range and must still span a
    // positive width.
    PainterChart chart;
    chart.setCurveCount(1);
    chart.setCurveSeries(
        0,
        std::make_shared<CurveSeries>(SeriesX(0, 0.01, 1000),
                                      std::vector<double>(1000, CurveSeries::kNoReading)),
        1, 0);
    chart.setCurveColour(0, kRed);
    chart.setBackColour(kWhite);
    QImage image = rendered(chart);
    ChartLayout layout = layoutOn(chart, image);
    EXPECT_GT(layout.x.maximum, layout.x.minimum);
    for (int x = 0; x < image.width(); x += 3)
        for (int y = 0; y < image.height(); y += 3)
            ASSERT_NE(paletteColour(kRed), image.pixelColor(x, y)) << x << "," << y;
}

// Thin series curves are set on a layer of their own: a curve of points drawn after one still
// covers it, and a line between rows far beyond the view crosses it where it should and keeps
// inside the plot.
TEST(PainterChart, ThinSeriesStayUnderLaterCurvesAndInsideThePlot) {
    constexpr int kBlue = 9;
    // The line runs from y -5 at x -1000 to 5.2 at x 1000. Inside the 0 to 10 view it stays near
    // 0.1, while both series rows lie far outside the view.
    auto line = [](double x) { return -5 + (x + 1000) * 0.0051; };
    PainterChart chart;
    chart.setCurveCount(2);
    chart.setPointCount(2);
    chart.setCurveSeries(
        0,
        std::make_shared<CurveSeries>(SeriesX({-1000.0, 1000.0}),
                                      std::vector<double>{line(-1000), line(1000)}),
        1, 0);
    chart.setCurveColour(0, kRed);
    // Curve 1 has its points on the same line, is thicker and is drawn later, so wherever both
    // pass, blue must cover red.
    chart.setPoint(1, 0, 0, line(0));
    chart.setPoint(1, 1, 10, line(10));
    chart.setCurveColour(1, kBlue);
    chart.setCurveThickness(1, 3);
    chart.setBackColour(kWhite);
    chart.setGrid(GridKind::None);
    for (ChartAxis axis : {ChartAxis::X, ChartAxis::Y})
        chart.setAxis(axis, {10, 0, 5, true, ""});
    QImage image = rendered(chart);
    ChartLayout layout = layoutOn(chart, image);

    for (double x : {1.0, 5.0, 9.0}) {
        QPointF at = layout.toDevice(x, line(x));
        EXPECT_TRUE(colourNear(image, at, kBlue)) << x;
        EXPECT_FALSE(colourNear(image, at, kRed)) << x;
    }
    // Dropping curve 1 shows the red series underneath. The earlier layout still holds because
    // setAxis fixes both axes.
    chart.setCurveCount(1);
    image = rendered(chart);
    for (double x : {1.0, 5.0, 9.0})
        EXPECT_TRUE(colourNear(image, layout.toDevice(x, line(x)), kRed)) << x;
    // Red may appear only within the plot grown by one pixel, which shows that the far-off rows
    // are clipped to the plot.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            if (!layout.plot.adjusted(-1, -1, 1, 1).contains(QPointF(x, y))) {
                ASSERT_NE(paletteColour(kRed), image.pixelColor(x, y)) << x << "," << y;
            }
        }
}

// Threads draw a layer's columns in shares: lines drawn share by share, each clipped to its own
// columns, set the same pixels as lines drawn whole.
TEST(PixelLayer, ColumnSharesSetTheSamePixelsAsOneDrawing) {
    QImage target(QSize(120, 80), QImage::Format_RGB32);
    QPainter painter(&target);
    // The area is 100 pixels wide, so the shares 0-33, 33-34 and 34-100 cover each column exactly
    // once. The polyline starts and ends outside the area.
    const QRectF area(10, 5, 100, 70);
    const QPolygonF line{{0, 40}, {37.5, 6}, {38.2, 74}, {71, 20}, {130, 60}};
    const QRgb red = qRgb(255, 0, 0);
    PixelLayer whole(painter, area), shared(painter, area);
    whole.polyline(line, red, 0, whole.columns());
    whole.point({50, 50}, red, 0, whole.columns());
    // A one-column share between two wider ones checks that clipping to a single column neither
    // drops nor doubles pixels.
    for (const auto& [first, end] : {std::pair{0, 33}, std::pair{33, 34}, std::pair{34, 100}}) {
        shared.polyline(line, red, first, end);
        shared.point({50, 50}, red, first, end);
    }
    QImage a(QSize(120, 80), QImage::Format_ARGB32_Premultiplied),
        b(QSize(120, 80), QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::white);
    b.fill(Qt::white);
    QPainter pa(&a), pb(&b);
    whole.drawOnto(pa);
    shared.drawOnto(pb);
    pa.end();
    pb.end();
    EXPECT_EQ(a, b);
    EXPECT_NE(QImage(a.size(), a.format()), a); // something was drawn
}

TEST(ChartFiles, WrittenInEachFormat) {
    testing::TempFolder folder;
    PainterChart chart = diagonalChart();
    chart.setTitle("Power");

    // writePicture passes a painter and a target rectangle to the callback, which renders the
    // chart into them for each format.
    auto write = [&chart](const std::string& path, PictureKind kind) {
        return writePicture(path, kind, kSize, [&chart](QPainter& painter, QRect target) {
            chart.render(painter, target);
        });
    };
    ASSERT_TRUE(write(folder.file("chart.png"), PictureKind::Png));
    QImage png(QString::fromStdString(folder.file("chart.png")));
    EXPECT_EQ(kSize, png.size());
    // A white corner shows that the back colour reached the saved file.
    EXPECT_EQ(paletteColour(kWhite), png.pixelColor(1, 1));

    ASSERT_TRUE(write(folder.file("chart.svg"), PictureKind::Svg));
    std::string svg = testing::readBytes(folder.file("chart.svg"));
    EXPECT_NE(std::string::npos, svg.find("<svg"));
    // Lines come out as polylines; the red curve is one of them.
    EXPECT_NE(std::string::npos, svg.find("<polyline"));
    EXPECT_NE(std::string::npos, svg.find("stroke=\"#ff0000\""));

    ASSERT_TRUE(write(folder.file("chart.pdf"), PictureKind::Pdf));
    EXPECT_EQ("%PDF", testing::readBytes(folder.file("chart.pdf")).substr(0, 4));

    // A folder that does not exist makes each format report failure.
    std::string missing = folder.file("no such folder/chart");
    EXPECT_FALSE(write(missing + ".png", PictureKind::Png));
    EXPECT_FALSE(write(missing + ".svg", PictureKind::Svg));
    EXPECT_FALSE(write(missing + ".pdf", PictureKind::Pdf));
}

} // namespace
} // namespace kvl
