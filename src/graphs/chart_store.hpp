#pragma once
// A chart's settings and points as the program sets them, kept in one place for every way of
// drawing it (the QPainter chart, the tests' recording chart). A setting out of range (a curve or
// point past the counts, a pattern or thickness the charts do not draw) is ignored, as a charting
// facility ignores a value it rejects.

#include "graphs/chart_area.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kvl {

struct ChartPoint {
    float x = 0;
    float y = 0;
    bool hidden = false;
};

struct ChartCurve {
    int colour = 0;
    int pattern = 0;
    int thickness = 1;
    std::vector<ChartPoint> points;
    // When set, drawn instead of the points.
    std::shared_ptr<const CurveSeries> series;
    double multiplier = 1;
    double xShift = 0;
};

struct ChartState {
    std::vector<ChartCurve> curves;
    int points = 0;
    bool patternsOn = false;
    ChartStyle style = ChartStyle::Line;
    int back = 15;
    int foreground = 0;
    std::array<AxisSettings, 2> axes{};
    GridKind grid = GridKind::Standard;
    std::string title;
};

// Everything of a chart but drawing it.
class StoredChart : public ChartArea {
  public:
    void setCurveCount(int curves) override;
    int curveCount() const override { return static_cast<int>(state_.curves.size()); }
    void setPointCount(int points) override;
    int pointCount() const override { return state_.points; }
    void setPoint(int curve, int point, float x, float y) override;
    float pointX(int curve, int point) const override;
    float pointY(int curve, int point) const override;
    void setPointHidden(int curve, int point, bool hidden) override;
    bool pointHidden(int curve, int point) const override;
    void setCurveSeries(int curve, std::shared_ptr<const CurveSeries> series, double multiplier,
                        double xShift) override;

    void setCurveColour(int curve, int colour) override;
    void setCurvePattern(int curve, int pattern) override;
    void setCurveThickness(int curve, int thickness) override;
    void setPatternsOn(bool on) override { state_.patternsOn = on; }
    void setStyle(ChartStyle style) override { state_.style = style; }
    void setBackColour(int colour) override { state_.back = colour; }
    void setForegroundColour(int colour) override { state_.foreground = colour; }

    void setAxis(ChartAxis axis, const AxisSettings& settings) override;
    AxisSettings axis(ChartAxis axis) const override;
    void setGrid(GridKind grid) override { state_.grid = grid; }
    void setTitle(const std::string& title) override { state_.title = title; }

    const ChartState& state() const { return state_; }

  private:
    const ChartPoint* at(int curve, int point) const;
    ChartPoint* at(int curve, int point);
    ChartCurve* curveAt(int curve);

    ChartState state_;
};

} // namespace kvl
