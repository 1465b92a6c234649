// Cutting a self-crossing lasso outline into simple sections (crossing search, insertion and the
// section walk) beside Boost.Geometry's search for the self turns of the same ring, on outlines of
// 1 000, 5 000 and 20 000 points drawn over a 6000x4000 frame.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/algorithms/detail/overlay/self_turn_points.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <cmath>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostRing = bg::model::ring<BoostPoint>;

// A hand-drawn looking outline: a Lissajous loop (three lobes over two, so it crosses itself several
// times) with a wobbling radius and a one-pixel jitter, fixed seed per size.
QPolygon GeneratedOutline(int points)
{
    std::mt19937 random(unsigned(points) * 7919u);
    std::uniform_int_distribution<int> jitter(-1, 1);
    QPolygon outline;
    for (int k = 0; k < points; ++k) {
        const double t = 2 * M_PI * k / points;
        const double wobble = 1.0 + 0.05 * std::sin(41 * t);
        const int x = int(3000 + 2600 * wobble * std::sin(3 * t + 0.4));
        const int y = int(2000 + 1700 * wobble * std::sin(2 * t));
        const QPoint p(x + jitter(random), y + jitter(random));
        if (outline.isEmpty() || outline.last() != p)
            outline.append(p);
    }
    return outline;
}

BoostRing ToRing(const QPolygon& outline)
{
    BoostRing ring;
    for (const QPoint& p : outline)
        ring.emplace_back(p.x(), p.y());
    ring.push_back(ring.front());
    return ring;
}

void BM_PolygonSection(benchmark::State& state)
{
    const QPolygon outline = GeneratedOutline(int(state.range(0)));
    size_t sections = 0;
    for (auto _ : state) {
        QPolygon copy = outline;
        const OutlineSections result = PolygonSection(copy, false);
        sections = result.second.size();
        benchmark::DoNotOptimize(sections);
    }
    state.counters["sections"] = double(sections);
}

void BM_BoostSelfTurns(benchmark::State& state)
{
    const BoostRing ring = ToRing(GeneratedOutline(int(state.range(0))));
    using Strategy = bg::strategy::intersection::services::default_strategy<bg::cartesian_tag>::type;
    using RobustPolicy = bg::detail::no_rescale_policy;
    using Ratio = bg::detail::segment_ratio_type<BoostPoint, RobustPolicy>::type;
    using Turn = bg::detail::overlay::turn_info<BoostPoint, Ratio>;
    const Strategy strategy;
    const RobustPolicy robust;
    size_t turns = 0;
    for (auto _ : state) {
        std::vector<Turn> found;
        bg::detail::self_get_turn_points::no_interrupt_policy interrupt;
        bg::self_turns<bg::detail::overlay::assign_null_policy>(ring, strategy, robust, found, interrupt);
        turns = found.size();
        benchmark::DoNotOptimize(turns);
    }
    state.counters["turns"] = double(turns);
}

BENCHMARK(BM_PolygonSection)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostSelfTurns)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
