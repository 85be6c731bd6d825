// Drawing and reading an hour of 30 curves at 200 samples a second, each figure printed as a
// ratio to a floor measured in the same run, so that figures from different machines compare:
// a redraw against one plain polyline of one curve's samples, the cursor readout and dual-cursor
// statistics against one plain pass summing every sample.

#include "fastest_run.hpp"
#include "graphs/chart_style.hpp"
#include "graphs/curve_series.hpp"
#include "graphs/screens/painter_chart.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace kvl {
namespace {

constexpr int kCurves = 30;
constexpr int kRows = 720000;
constexpr double kStep = 1.0 / 200;
const QSize kImage(1600, 900);

// Engine speed through the gears, pressures with one-sample spikes, temperatures drifting; every
// fifth curve loses its sensor for a few seconds now and then.
std::vector<double> synthesized(int curve) {
    std::mt19937 random(static_cast<unsigned>(curve) + 1);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> y(kRows);
    for (int i = 0; i < kRows; ++i) {
        double t = i * kStep;
        switch (curve % 3) {
        case 0: { // 8 s per gear, 4 gears a pass, a pass a minute
            double inPass = std::fmod(t, 60);
            double inGear = std::fmod(inPass, 8) / 8;
            y[static_cast<std::size_t>(i)] =
                inPass < 32 ? 3500 + 4500 * inGear + 20 * noise(random) : 1000 + 10 * noise(random);
            break;
        }
        case 1:
            y[static_cast<std::size_t>(i)] = 45 + 5 * std::sin(t / 3) + noise(random);
            if (i % 1409 == 0) y[static_cast<std::size_t>(i)] = 160;
            break;
        default:
            y[static_cast<std::size_t>(i)] = 80 + t / 120 + 0.2 * noise(random);
        }
    }
    if (curve % 5 == 0)
        for (int start = 50000 + curve * 997; start + 600 < kRows; start += 170000)
            std::fill_n(y.begin() + start, 400 + curve * 7, CurveSeries::kNoReading);
    return y;
}

void printRatio(const char* what, double seconds, double floor, const char* target) {
    std::printf("%-44s %9.3f ms   ratio %.4f%s\n", what, seconds * 1e3, seconds / floor, target);
}

int run() {
    std::vector<std::vector<double>> samples;
    for (int c = 0; c < kCurves; ++c)
        samples.push_back(synthesized(c));

    std::vector<std::shared_ptr<const CurveSeries>> series(kCurves);
    double build = fastest(1, [&] {
        for (int c = 0; c < kCurves; ++c)
            series[static_cast<std::size_t>(c)] = std::make_shared<CurveSeries>(
                SeriesX(0, kStep, kRows), samples[static_cast<std::size_t>(c)]);
    });

    PainterChart chart;
    chart.setCurveCount(kCurves);
    chart.setPointCount(1);
    chart.setBackColour(0);
    chart.setForegroundColour(15);
    for (int c = 0; c < kCurves; ++c) {
        chart.setCurveSeries(c, series[static_cast<std::size_t>(c)], 1, 0);
        chart.setCurveColour(c, 9 + c % 6);
    }
    QImage image(kImage, QImage::Format_RGB32);

    // The floor: every sample of one curve through QPainter as it comes, nothing chosen.
    QPolygonF oneCurve;
    oneCurve.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        oneCurve << QPointF(i * kImage.width() / double(kRows),
                            kImage.height() * (1 - samples[0][static_cast<std::size_t>(i)] / 9000));
    double polyline = fastest(3, [&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::black);
        painter.setPen(QPen(Qt::yellow, 1));
        painter.drawPolyline(oneCurve);
    });
    // Of a redraw, what the summaries take: the envelopes at the chart's own columns.
    ChartLayout layout = [&] {
        QPainter painter(&image);
        return chart.layout(painter, image.rect());
    }();
    double envelopes = fastest(5, [&] {
        for (const auto& s : series)
            s->polylines(layout.x.minimum, layout.x.maximum,
                         static_cast<int>(std::ceil(layout.plot.width())));
    });
    auto redraw = [&] { renderChart(chart, image, image.rect()); };
    double full = fastest(5, redraw);

    // Zoom in by a step at each end, then pan a step, as the toolbar does.
    AxisSettings x{3600, 0, 8, true, ""};
    double stepX = 450;
    x.minimum += stepX;
    x.maximum -= stepX;
    chart.setAxis(ChartAxis::X, x);
    double zoomed = fastest(5, redraw);
    x.minimum += stepX;
    x.maximum += stepX;
    chart.setAxis(ChartAxis::X, x);
    double panned = fastest(5, redraw);

    // The floor of reading: one pass summing every sample of every curve.
    volatile double sink = 0;
    double scan = fastest(3, [&] {
        double sum = 0;
        for (const std::vector<double>& y : samples)
            for (double v : y)
                sum += v;
        sink = sink + sum;
    });
    constexpr int kReadouts = 1000;
    // The readout at a cursor and the statistics up to a second cursor near the hour's end.
    auto readAll = [&] {
        double sum = 0;
        for (int k = 0; k < kReadouts; ++k) {
            double cursor = 1.234 + k * 3.5;
            double second = 3599.9 - k * 0.01;
            for (const auto& s : series) {
                sum += s->valueAt(cursor).value_or(0);
                auto [first, last] = s->rowsBetween(cursor, second);
                sum += s->statistics(first, last).average;
            }
        }
        sink = sink + sum;
    };
    double readouts = fastest(3, readAll) / kReadouts;

    std::printf("%d curves of %d samples, %dx%d image\n", kCurves, kRows, kImage.width(),
                kImage.height());
    std::printf("%-44s %9.3f ms\n", "floor: one polyline of one curve's samples", polyline * 1e3);
    printRatio("(a) full redraw of every curve", full, polyline, "   target <= 0.1");
    printRatio("    of which the envelopes", envelopes, polyline, "");
    printRatio("(b) redraw after a zoom step", zoomed, polyline, "");
    printRatio("(b) redraw after a pan step", panned, polyline, "");
    std::printf("%-44s %9.3f ms\n", "floor: one pass summing every sample", scan * 1e3);
    printRatio("(c) readout and dual-cursor statistics", readouts, scan, "   target <= 0.01");
    printRatio("    summaries built (once per graph)", build, scan, "");
    return 0;
}

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    return kvl::run();
}
