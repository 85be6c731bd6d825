#pragma once
// What the program asks of the charting facility and of the plain drawing calls used for legends,
// outlines, cursor lines and the vertical axis title. Colours are palette indexes
// (chart_style.hpp).

#include "graphs/curve_series.hpp"

#include <memory>
#include <string>

namespace kvl {

// Bars stand on their x (a band's lower edge) across to the next x, curves side by side.
enum class ChartStyle { Bar = 4, Line = 6 };
enum class ChartAxis { X, Y };
// Fine is the standard grid plus the lines the program draws itself.
enum class GridKind { Standard, Fine, None };

struct AxisSettings {
    double maximum = 0;
    double minimum = 0;
    int divisions = 0;
    bool userSet = false; // false: the facility chooses the axis itself
    std::string labelFormat;

    bool operator==(const AxisSettings&) const = default;
};

class ChartArea {
  public:
    virtual ~ChartArea() = default;

    virtual void setCurveCount(int curves) = 0;
    virtual int curveCount() const = 0;
    // Common to all curves.
    virtual void setPointCount(int points) = 0;
    virtual int pointCount() const = 0;
    virtual void setPoint(int curve, int point, float x, float y) = 0;
    virtual float pointX(int curve, int point) const = 0;
    virtual float pointY(int curve, int point) const = 0;
    // Hidden points are drawn over but skipped by the cursor and statistics.
    virtual void setPointHidden(int curve, int point, bool hidden) = 0;
    virtual bool pointHidden(int curve, int point) const = 0;
    // A curve drawn from its full-resolution series instead of its points: y x `multiplier`
    // against x - `xShift`, as many points as the view has columns of pixels.
    virtual void setCurveSeries(int curve, std::shared_ptr<const CurveSeries> series,
                                double multiplier, double xShift) = 0;

    virtual void setCurveColour(int curve, int colour) = 0;
    virtual void setCurvePattern(int curve, int pattern) = 0;
    virtual void setCurveThickness(int curve, int thickness) = 0;
    virtual void setPatternsOn(bool on) = 0;
    virtual void setStyle(ChartStyle style) = 0;
    virtual void setBackColour(int colour) = 0;
    virtual void setForegroundColour(int colour) = 0;

    virtual void setAxis(ChartAxis axis, const AxisSettings& settings) = 0;
    virtual AxisSettings axis(ChartAxis axis) const = 0;
    virtual void setGrid(GridKind grid) = 0;
    virtual void setTitle(const std::string& title) = 0;

    // Redraws with the current settings.
    virtual void draw() = 0;
};

// About 1000 x 1000 logical units, y upward.
struct SurfacePoint {
    double x = 0;
    double y = 0;
};

// Exclusive-or: drawing the same thing twice erases it.
enum class DrawMode { Normal, ExclusiveOr };
enum class PointerShape { Normal, Busy };

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    virtual void clear(int colour) = 0;
    virtual void line(SurfacePoint from, SurfacePoint to, int width, int pattern, int colour) = 0;
    virtual void rectangle(SurfacePoint corner, double width, double height, int lineWidth,
                           int colour) = 0;
    // Fonts live in numbered slots; `degrees` turns the text anticlockwise.
    virtual void loadFont(int slot, int size, int degrees) = 0;
    virtual double textWidth(int slot, const std::string& text) const = 0;
    virtual void text(int slot, SurfacePoint at, const std::string& text, int colour) = 0;
    virtual void setMode(DrawMode mode) = 0;
    virtual void setPointer(PointerShape shape) = 0;
};

} // namespace kvl
