#include <ImageFx/Spline/Spliner.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Zelbor::Proc::Spliner;

std::vector<double> Positions(int count, double step)
{
    std::vector<double> positions(count);
    for (int i = 0; i < count; ++i)
        positions[i] = i * step;
    return positions;
}

// Curves that a cubic spline holds exactly are given back at every sample position: a line over many
// knots, and with two knots (one interval) any cubic.
TEST(SplinerTest, ReproducesCurvesItCanHold)
{
    struct Case
    {
        const char* name;
        int knots;
        std::function<double(double)> curve;
    };
    const Case cases[] = {
        {"line, 9 knots", 9, [](double x) { return 3.0 * x + 7.0; }},
        {"line, 2 knots", 2, [](double x) { return 40.0 - 0.1 * x; }},
        {"cubic, 2 knots", 2, [](double x) { return 1e-5 * x * x * x - 2e-3 * x * x + 0.5 * x + 10.0; }},
    };
    const std::vector<double> x = Positions(256, 1.0);
    for (const Case& c : cases) {
        Spliner spliner(x, c.knots);
        std::vector<double> y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            y[i] = c.curve(x[i]);
        spliner.Initialize(y);
        std::vector<double> fitted(x.size());
        spliner.Compute(x, fitted);
        for (std::size_t i = 0; i < x.size(); i += 5)
            EXPECT_NEAR(fitted[i], y[i], 1e-3 * (1.0 + std::abs(y[i]))) << c.name << " at " << x[i];
    }
}

// A fit of noisy steps is a smooth curve with one value at each knot: evaluated on the knot (in the
// interval to its left, t = 1) and just beside it on either side, the values agree.
TEST(SplinerTest, KnotPositionsJoinTheNeighbouringIntervals)
{
    const std::vector<double> x = Positions(101, 0.5);  // 0 to 50, knots every 10
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = (i / 17) * 10.0 + ((i * 7) % 5);
    Spliner spliner(x, 6);
    spliner.Initialize(y);
    for (const double knot : {10.0, 20.0, 30.0, 40.0}) {
        const std::vector<double> around{knot - 1e-7, knot, knot + 1e-7};
        std::vector<double> values(3);
        spliner.Compute(around, values);
        EXPECT_NEAR(values[1], values[0], 1e-4) << knot;
        EXPECT_NEAR(values[1], values[2], 1e-4) << knot;
    }
    // The ends are the first and last positions.
    std::vector<double> ends(2);
    spliner.Compute({0.0, 50.0}, ends);
    EXPECT_TRUE(std::isfinite(ends[0]) && std::isfinite(ends[1]));
}

TEST(SplinerTest, RefusesWhatItCannotFit)
{
    const std::vector<double> x = Positions(10, 1.0);
    EXPECT_THROW(Spliner(x, 1), std::invalid_argument);
    EXPECT_THROW(Spliner({}, 3), std::invalid_argument);
    Spliner spliner(x, 3);
    EXPECT_THROW(spliner.Initialize(std::vector<double>(9)), std::invalid_argument);
    std::vector<double> small(1);
    EXPECT_THROW(spliner.Compute(x, small), std::invalid_argument);
}

}  // namespace
