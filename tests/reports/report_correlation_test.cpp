/*
 * Tests correlateWithLapTime, correlateColumn and correlationReportText against a textbook Pearson
 * coefficient and least-squares fit computed here. summary builds a five-lap grid with lap times
 * in column 1 and the data to rate in the later columns. Constant columns must give no correlation
 * and no line, and the report text is read back line by line through LineReader.
 */
#include "reports/report_correlation.hpp"

#include "base/lines.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

// Pearson's r as the textbook writes it: covariance over the product of the deviations.
double pearson(const std::vector<double>& x, const std::vector<double>& y) {
    // Each mean is built by adding every value divided by the count, so x and y must be the same
    // length.
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        mx += x[i] / x.size(), my += y[i] / y.size();
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

const std::vector<double> kLapTimes = {61.2, 60.8, 62.5, 60.1, 61.9};

ReportGrid summary() {
    ReportGrid g = ReportGrid::fromCells({{"Lap", "Lap Time", "Max RPM", "Avg Water", "Min MPH"}});
    // Column 0, "Lap", gets no numbers; lap times fill column 1 from row 1 down.
    g.setNumbers(1, 1, kLapTimes);
    g.setNumbers(2, 1, {7100, 7180, 6950, 7260, 7050});
    // A constant column, which the report must rate as "none".
    g.setNumbers(3, 1, {180, 180, 180, 180, 180});
    g.setNumbers(4, 1, {52, 51, 55, 50, 49});
    return g;
}

TEST(LapTimeCorrelation, AgreesWithTheTextbookAndFitsLapTimeOnTheColumn) {
    const std::vector<double> rpm = {7100, 7180, 6950, 7260, 7050};
    const LapTimeCorrelation c = correlateWithLapTime(kLapTimes, rpm);
    ASSERT_TRUE(c.r && c.slope && c.intercept);
    // Within what the small constant that guards a constant lap time moves it.
    EXPECT_NEAR(pearson(kLapTimes, rpm), *c.r, 1e-5);
    // Least squares of lap time on RPM by the normal equations.
    double n = 5, sx = 0, sy = 0, sxy = 0, syy = 0;
    for (int i = 0; i < 5; ++i)
        sx += kLapTimes[i], sy += rpm[i], sxy += kLapTimes[i] * rpm[i], syy += rpm[i] * rpm[i];
    EXPECT_NEAR((n * sxy - sx * sy) / (n * syy - sy * sy), *c.slope, 1e-9);
    EXPECT_NEAR((sx * syy - sy * sxy) / (n * syy - sy * sy), *c.intercept, 1e-6);

    // Column 4 of the summary is Min MPH, and its r must match Pearson on the same values.
    EXPECT_NEAR(pearson(kLapTimes, {52, 51, 55, 50, 49}), *correlateColumn(summary(), 4).r, 1e-5);
}

TEST(LapTimeCorrelation, AConstantColumnHasNoCorrelationAndNoLine) {
    for (const std::vector<double>& flat :
         {std::vector<double>{180, 180, 180, 180, 180},
          std::vector<double>{0.1, 0.1, 0.1, 0.1, 0.1}, std::vector<double>{}}) {
        // An empty column is treated like a constant one: no r, slope or intercept.
        const LapTimeCorrelation c = correlateWithLapTime(kLapTimes, flat);
        EXPECT_FALSE(c.r);
        EXPECT_FALSE(c.slope);
        EXPECT_FALSE(c.intercept);
    }
    // A constant lap time against a varying column: r is 0, not NaN.
    const LapTimeCorrelation same = correlateWithLapTime({60, 60, 60}, {1, 2, 3});
    ASSERT_TRUE(same.r);
    // With constant lap times, r comes back as exactly 0.
    EXPECT_EQ(0, *same.r);
}

TEST(LapTimeCorrelation, TheReportRatesEachColumnFromTheThird) {
    LineReader text(correlationReportText(summary(), "ROAD1.CFG", "14:05   03/07/2026"));
    std::vector<std::string> lines;
    for (std::string line; text.next(line);)
        lines.push_back(line);
    // The coefficient is right-aligned in a 15-character field with no leading zero and runs
    // straight into a 15-character rating field. A constant column shows "none" in both fields.
    ASSERT_EQ(23u, lines.size());
    EXPECT_EQ("Correlation Results for:  ROAD1.CFG", lines[0]);
    EXPECT_EQ("", lines[1]);
    EXPECT_EQ("Date: 14:05   03/07/2026", lines[2]);
    EXPECT_EQ("Correlation    Rating         Data", lines[4]);
    EXPECT_EQ("-------------  -------------  ---------------------------", lines[5]);
    EXPECT_EQ("          -.992VERY HIGH      Max RPM", lines[6]);
    EXPECT_EQ("           nonenone           Avg Water", lines[7]);
    EXPECT_EQ("           .546none           Min MPH", lines[8]);
    EXPECT_EQ("", lines[9]);
    EXPECT_EQ("Data showing a high correlation with certain data types", lines[10]);
    EXPECT_EQ("For example, -4 is actually smaller than -3.", lines[22]);
}

} // namespace
} // namespace kvl
