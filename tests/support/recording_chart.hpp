#pragma once
// A chart and a drawing surface for tests: they keep what the program set and log each call in
// order, so a test can check both the result and the drawing sequence.

#include "graphs/chart_area.hpp"
#include "graphs/chart_store.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvl::testing {

// Keeps the settings as the program's charts do; logs each call that changes the picture.
class RecordingChart final : public StoredChart {
  public:
    void setCurveCount(int curves) override;
    void setPointCount(int points) override;
    void setPoint(int curve, int point, float x, float y) override;
    void setPointHidden(int curve, int point, bool hidden) override;
    void setCurveSeries(int curve, std::shared_ptr<const CurveSeries> series, double multiplier,
                        double xShift) override;

    void setCurveColour(int curve, int colour) override;
    void setCurvePattern(int curve, int pattern) override;
    void setCurveThickness(int curve, int thickness) override;
    void setPatternsOn(bool on) override;
    void setStyle(ChartStyle style) override;
    void setBackColour(int colour) override;
    void setForegroundColour(int colour) override;

    void setAxis(ChartAxis axis, const AxisSettings& settings) override;
    void setGrid(GridKind grid) override;
    void setTitle(const std::string& title) override;
    void draw() override;

    int draws = 0;
    // One entry per call that changes the picture, such as "back 15" or "draw".
    std::vector<std::string> calls;

  private:
    // A point outside the counts is a fault of the program under test.
    bool inside(int curve, int point) const;
};

class RecordingSurface final : public DrawingSurface {
  public:
    void clear(int colour) override;
    void line(SurfacePoint from, SurfacePoint to, int width, int pattern, int colour) override;
    void rectangle(SurfacePoint corner, double width, double height, int lineWidth,
                   int colour) override;
    void loadFont(int slot, int size, int degrees) override;
    // Every character is `unitsPerSize` x the slot's font size wide.
    double textWidth(int slot, const std::string& text) const override;
    void text(int slot, SurfacePoint at, const std::string& text, int colour) override;
    void setMode(DrawMode mode) override;
    void setPointer(PointerShape shape) override;

    double unitsPerSize = 0.05;
    DrawMode mode = DrawMode::Normal;
    PointerShape pointer = PointerShape::Normal;
    // Such as "line 0,0 10,10 width 1 pattern 0 colour 15".
    std::vector<std::string> calls;

  private:
    std::map<int, int> fontSizes_;
};

} // namespace kvl::testing
