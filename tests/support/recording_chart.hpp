#pragma once
// A chart and a drawing surface for tests: they keep what the program set and log each call in
// order, so a test can check both the result and the drawing sequence.

#include "graphs/chart_area.hpp"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvl::testing {

class RecordingChart final : public ChartArea {
  public:
    struct Curve {
        int colour = 0;
        int pattern = 0;
        int thickness = 1;
    };

    void setCurveCount(int curves) override;
    int curveCount() const override { return curves_; }
    void setPointCount(int points) override;
    int pointCount() const override { return points_; }
    void setPoint(int curve, int point, float x, float y) override;
    float pointX(int curve, int point) const override;
    float pointY(int curve, int point) const override;
    void setPointHidden(int curve, int point, bool hidden) override;
    bool pointHidden(int curve, int point) const override;

    void setCurveColour(int curve, int colour) override;
    void setCurvePattern(int curve, int pattern) override;
    void setCurveThickness(int curve, int thickness) override;
    void setPatternsOn(bool on) override;
    void setStyle(ChartStyle style) override;
    void setBackColour(int colour) override;
    void setForegroundColour(int colour) override;

    void setAxis(ChartAxis axis, const AxisSettings& settings) override;
    AxisSettings axis(ChartAxis axis) const override;
    void setGrid(GridKind grid) override;
    void setTitle(const std::string& title) override;
    void draw() override;

    const Curve& curve(int index) const { return curveStyles_.at(index); }

    // Settings as they were last set.
    bool patternsOn = false;
    ChartStyle style = ChartStyle::Line;
    int backColour = 0;
    int foregroundColour = 0;
    GridKind grid = GridKind::Standard;
    std::string title;
    int draws = 0;
    // One entry per call that changes the picture, such as "back 15" or "draw".
    std::vector<std::string> calls;

  private:
    struct Point {
        float x = 0;
        float y = 0;
        bool hidden = false;
    };
    bool inside(int curve, int point) const;
    Point& at(int curve, int point);
    const Point& at(int curve, int point) const;

    int curves_ = 0;
    int points_ = 0;
    std::map<std::pair<int, int>, Point> data_;
    std::map<int, Curve> curveStyles_;
    std::array<AxisSettings, 2> axes_{};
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
