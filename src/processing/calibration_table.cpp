/*
 * Writes and reads the text form of a user calibration table ("Cstm Table ", an optional scale tag
 * in parentheses, then "x/y " groups) and turns raw counts into output values by piecewise-linear
 * interpolation. parseCalibrationTable reads back what calibrationTableText writes.
 * TableConverter::forSensor builds the converter's points either from the fixed wide-band air/fuel
 * table or from a parsed table: it scales volt inputs to counts through tableInputCounts and
 * multiplies each output once. The converter keeps its segment index lo_ between calls, so convert
 * is stateful, and a column converted in order starts each search from the previous sample's
 * segment.
 */
#include "processing/calibration_table.hpp"

#include "base/text.hpp"
#include "processing/text_match.hpp"

#include <cmath>

namespace kvl {
namespace {

constexpr std::string_view kTablePrefix = "Cstm Table ";
// The missing-sample marker; convert returns it unchanged instead of interpolating it.
constexpr int16_t kMissing = -99;

// The wide-band air/fuel sensor: volts to air/fuel ratio.
constexpr double kWideBandVolts[] = {0, 1.6, 1.95, 2.09, 2.3, 2.5, 5};
// Paired index by index with kWideBandVolts, so both arrays must keep the same length; forSensor
// turns the volts into counts.
constexpr double kWideBandRatio[] = {8.5, 13, 14.35, 15, 17, 20.5, 25};

} // namespace

std::string_view tableTag(TableScale scale) {
    switch (scale) {
    case TableScale::Volts5:
        return "(5v) ";
    case TableScale::Volts10:
        return "(10v) ";
    case TableScale::Counts1000:
        return "(1000) ";
    case TableScale::Counts4096:
        return "(4096) ";
    case TableScale::Counts:
        break;
    }
    // Counts has no tag, so an untagged table is written with no parentheses and is read back as
    // counts.
    return {};
}

std::string calibrationTableText(const CalibrationTable& table) {
    std::string text(kTablePrefix);
    text += tableTag(table.scale);
    int written = 0;
    for (const TablePoint& p : table.points) {
        // Writing stops at kTablePoints or at the first point with an empty x or y, so complete
        // points after such a gap are never written.
        if (written == kTablePoints || trim(p.x).empty() || trim(p.y).empty()) break;
        text += trim(p.x) + "/" + trim(p.y) + " ";
        ++written;
    }
    return text;
}

CalibrationTable parseCalibrationTable(std::string_view text) {
    CalibrationTable table;
    // A tag is read only when a ')' follows the '('; an unrecognised tag leaves the scale at
    // Counts, but the points after ')' are still parsed.
    std::size_t open = text.find('(');
    std::size_t close = open == std::string_view::npos ? open : text.find(')', open);
    std::string_view rest;
    if (close != std::string_view::npos) {
        // Example: "Cstm Table (5v) 1/10 2/20 " gives the tag "5v", and rest becomes " 1/10 2/20
        // ".
        std::string tag = trim(text.substr(open + 1, close - open - 1));
        if (equalsNoCase(tag, "5v"))
            table.scale = TableScale::Volts5;
        else if (equalsNoCase(tag, "10v"))
            table.scale = TableScale::Volts10;
        else if (tag == "1000")
            table.scale = TableScale::Counts1000;
        else if (tag == "4096")
            table.scale = TableScale::Counts4096;
        rest = text.substr(close + 1);
    } else {
        // Without a tag, the prefix is dropped when present and the whole remaining text is
        // scanned for points.
        rest = startsWith(text, kTablePrefix) ? text.substr(kTablePrefix.size()) : text;
    }
    // Each pass takes the trimmed text before the next '/' as x and the following blank-delimited
    // word as y. With rest " 1/10 2/20 ", the first pass gives x "1", y "10" and leaves " 2/20 ".
    while (table.points.size() < static_cast<std::size_t>(kTablePoints)) {
        std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) break;
        TablePoint p;
        p.x = trim(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        std::size_t start = rest.find_first_not_of(' ');
        rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
        std::size_t blank = rest.find(' ');
        p.y = std::string(rest.substr(0, blank));
        rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
        table.points.push_back(std::move(p));
    }
    return table;
}

double tableInputCounts(double x, TableScale scale) {
    switch (scale) {
    case TableScale::Volts5:
        // 5 V full scale maps to 4096 counts, so 2.5 V becomes 2048; on the 10 V scale 2.5 V
        // becomes 1024.
        return x * 4096 / 5;
    case TableScale::Volts10:
        return x * 4096 / 10;
    default:
        return x;
    }
}

bool isTableSensor(std::string_view sensorText) {
    return startsWith(sensorText, "Cstm Table") || contains(sensorText, "KV2-AFx ");
}

TableConverter::TableConverter(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)) {
    // Both vectors are cut to the shorter length, so every x has a y.
    if (y_.size() > x_.size()) y_.resize(x_.size());
    if (x_.size() > y_.size()) x_.resize(y_.size());
}

TableConverter TableConverter::forSensor(std::string_view sensorText, std::string_view dataName,
                                         double multiplier) {
    std::vector<double> x, y;
    if (contains(sensorText, "KV2-AFx ")) {
        // 819.2 is 4096/5, so 2.5 V maps to 2048 counts, or to 500 counts at 200 per volt.
        double perVolt = startsWith(dataName, "Analog") ? 200 : 819.2;
        for (std::size_t i = 0; i < std::size(kWideBandVolts); ++i) {
            x.push_back(kWideBandVolts[i] * perVolt);
            y.push_back(kWideBandRatio[i] * multiplier);
        }
    } else {
        CalibrationTable table = parseCalibrationTable(sensorText);
        for (const TablePoint& p : table.points) {
            // Only complete points count; the first incomplete one ends the table.
            if (trim(p.x).empty() || trim(p.y).empty()) break;
            x.push_back(tableInputCounts(numberAtStart(p.x), table.scale));
            y.push_back(numberAtStart(p.y) * multiplier);
        }
    }
    return TableConverter(std::move(x), std::move(y));
}

double TableConverter::convert(int16_t count) {
    // Missing samples stay -99, so later code can still recognise them.
    if (count == kMissing) return kMissing;
    // With no points every sample gives 0, and with a single point every sample gives that point's
    // y.
    if (x_.empty()) return 0;
    if (x_.size() == 1) return y_[0];
    const std::size_t last = x_.size() - 1;
    // This keeps lo_ + 1 a valid index before the walk begins.
    if (lo_ >= last) lo_ = last - 1;
    const double c = count;
    // Walks one segment at a time in one direction only, so it ends even for unsorted points.
    while (!(x_[lo_] <= c && c < x_[lo_ + 1])) {
        // Example: x {0,100,200}, y {0,10,30}, lo_ 0, count 150. The walk steps to lo_ 1, where
        // 100 ≤ 150 < 200, and the result is 10 + 0.2·50 = 20.
        if (c >= x_[lo_]) {
            if (lo_ + 1 >= last) {
                lo_ = last - 1;
                // At or above the last x the result is the last y, and lo_ is left on the last
                // segment for the next sample.
                return y_[last];
            }
            ++lo_;
        } else {
            // Below the first x the result is the first y.
            if (lo_ == 0) return y_[0];
            --lo_;
        }
    }
    double dx = x_[lo_ + 1] - x_[lo_];
    double slope = dx != 0 ? (y_[lo_ + 1] - y_[lo_]) / dx : 0.0;
    double value = y_[lo_] + slope * (c - x_[lo_]);
    // A non-finite result falls back to the y at the start of the segment.
    return std::isfinite(value) ? value : y_[lo_];
}

// Every sample shares lo_, so samples that rise or fall gradually each need only a short walk.
std::vector<double> TableConverter::convertColumn(std::span<const int16_t> counts) {
    std::vector<double> out;
    out.reserve(counts.size());
    for (int16_t c : counts)
        out.push_back(convert(c));
    return out;
}

} // namespace kvl
