#pragma once
// Curves against RPM: per-sample torque, power and acceleration gathered into RPM bins, with the
// bins a wheel's drop-out empties bridged by interpolation and the column cut to the curve.

#include <vector>

namespace kvl {

struct RpmBinLayout {
    int width = 50; // RPM
    int count = 0;  // bins 0 … count
};

// From the table's row capacity: count = half of it, at most 1000; width a multiple of 5, at
// least 50. A capacity below 20 gives no bins.
RpmBinLayout rpmBinLayout(int maxRows);

class RpmBins {
  public:
    explicit RpmBins(const RpmBinLayout& layout);
    // Adds a sample to bin round(rpm / width) (0 when negative); samples past the last bin and
    // non-finite values are left out.
    void add(double rpm, double value);
    const RpmBinLayout& layout() const { return layout_; }
    const std::vector<double>& sums() const { return sum_; }
    const std::vector<int>& counts() const { return count_; }

  private:
    RpmBinLayout layout_;
    std::vector<double> sum_;
    std::vector<int> count_;
};

struct RpmCurveOptions {
    double multiplier = 1;        // the column's display multiplier
    bool brakeSpecific = false;   // code 23: T = 0.001
    bool acceleration = false;    // an acceleration column: mirrored when T is negative
    bool wideStartSearch = false; // engine RPM derived from a faster dyno wheel: looser start
};

struct RpmCurve {
    double xStart = 0, xStep = 0;
    std::vector<double> values; // empty when no curve is found
};

// The bins' means with drop-outs interpolated (steps exposed for testing).
std::vector<double> binMeans(const RpmBins& bins, double multiplier);
double dropOutThreshold(const std::vector<double>& means, bool brakeSpecific);
int curveStartBin(const std::vector<double>& means, bool wideStartSearch); // −1 when none
void bridgeDropOuts(std::vector<double>& means, int start, double threshold, bool mirrored);

RpmCurve rpmCurve(const RpmBins& bins, const RpmCurveOptions& options);

} // namespace kvl
