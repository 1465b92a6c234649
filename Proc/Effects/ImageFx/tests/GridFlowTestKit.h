#pragma once

// Generated grid graphs for the max-flow tests and benchmarks, the value of a labelling's cut, a
// progress controller that counts what the solver tells it, and Boost's max-flow on the same grid as
// the reference.

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boykov_kolmogorov_max_flow.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

// Capacities of a w x h grid in row-major pixel order; edges leaving the grid have capacity 0.
struct GridCaps
{
    int w = 0;
    int h = 0;
    std::vector<short> source, sink, left, right, up, down;

    GridCaps(int width, int height)
        : w(width),
          h(height),
          source(Size()),
          sink(Size()),
          left(Size()),
          right(Size()),
          up(Size()),
          down(Size())
    {
    }
    std::size_t Size() const { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }
    std::size_t At(int x, int y) const { return static_cast<std::size_t>(y) * w + x; }

    // Sets the edge between (x, y) and its right or lower neighbour, one capacity each way.
    void SetRight(int x, int y, short there, short back)
    {
        right[At(x, y)] = there;
        left[At(x + 1, y)] = back;
    }
    void SetDown(int x, int y, short there, short back)
    {
        down[At(x, y)] = there;
        up[At(x, y + 1)] = back;
    }
};

// Independent random capacities: edges 0..1025 each way, terminals 0..1024 (a third of each kind 0).
inline GridCaps RandomCaps(int w, int h, unsigned seed)
{
    GridCaps caps(w, h);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> edge(0, 1025);
    std::uniform_int_distribution<int> terminal(0, 1024);
    std::uniform_int_distribution<int> third(0, 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = caps.At(x, y);
            caps.source[i] = static_cast<short>(third(rng) == 0 ? terminal(rng) : 0);
            caps.sink[i] = static_cast<short>(third(rng) == 0 ? terminal(rng) : 0);
            if (x + 1 < w) {
                caps.SetRight(x, y, static_cast<short>(edge(rng)), static_cast<short>(edge(rng)));
            }
            if (y + 1 < h) {
                caps.SetDown(x, y, static_cast<short>(edge(rng)), static_cast<short>(edge(rng)));
            }
        }
    }
    return caps;
}

// Grey picture of a bright ellipse (half-axes w/3, h/3) on a dark ground with Gaussian noise.
inline std::vector<std::uint8_t> EllipsePicture(int w, int h, double sigma, unsigned seed)
{
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    const double cx = w / 2.0, cy = h / 2.0, ax = w / 3.0, ay = h / 3.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - cx) / ax, dy = (y + 0.5 - cy) / ay;
            const double base = dx * dx + dy * dy <= 1.0 ? 170.0 : 80.0;
            grey[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(base + noise(rng)), 0L, 255L));
        }
    }
    return grey;
}

// Segmentation-like capacities from a grey picture: links lround(1 + 1024 exp(-d^2 / falloff)) both
// ways, the source 1024 in the centred disc of radius h / 10, the sink 1024 on a border of `border`
// pixels.
inline GridCaps PictureCaps(const std::vector<std::uint8_t>& grey, int w, int h, double falloff, int border)
{
    GridCaps caps(w, h);
    auto weight = [falloff](int a, int b) {
        const double d = a - b;
        return static_cast<short>(std::lround(1.0 + 1024.0 * std::exp(-d * d / falloff)));
    };
    const double cx = w / 2.0, cy = h / 2.0, r = h / 10.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = caps.At(x, y);
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) {
                caps.source[i] = 1024;
            }
            if (x < border || y < border || x >= w - border || y >= h - border) {
                caps.sink[i] = 1024;
            }
            if (x + 1 < w) {
                const short c = weight(grey[i], grey[i + 1]);
                caps.SetRight(x, y, c, c);
            }
            if (y + 1 < h) {
                const short c = weight(grey[i], grey[i + w]);
                caps.SetDown(x, y, c, c);
            }
        }
    }
    return caps;
}

// Value of the cut that puts each pixel on the sink side when sinkSide(x, y) holds.
inline long long CutValue(const GridCaps& caps, const std::function<bool(int, int)>& sinkSide)
{
    std::vector<char> side(caps.Size());
    for (int y = 0; y < caps.h; ++y) {
        for (int x = 0; x < caps.w; ++x) {
            side[caps.At(x, y)] = sinkSide(x, y) ? 1 : 0;
        }
    }
    long long value = 0;
    for (int y = 0; y < caps.h; ++y) {
        for (int x = 0; x < caps.w; ++x) {
            const std::size_t i = caps.At(x, y);
            value += side[i] ? caps.source[i] : caps.sink[i];
            if (x + 1 < caps.w && side[i] != side[i + 1]) {
                value += side[i] ? caps.left[i + 1] : caps.right[i];
            }
            if (y + 1 < caps.h && side[i] != side[i + caps.w]) {
                value += side[i] ? caps.up[i + caps.w] : caps.down[i];
            }
        }
    }
    return value;
}

// Boost's Boykov-Kolmogorov max-flow on the same grid (pixels are vertices 0..w*h-1, then the source
// and the sink).
class BoostGridFlow
{
public:
    using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
    using Graph = boost::adjacency_list<
        boost::vecS, boost::vecS, boost::directedS,
        boost::property<
            boost::vertex_color_t, boost::default_color_type,
            boost::property<boost::vertex_distance_t, long,
                            boost::property<boost::vertex_predecessor_t, Traits::edge_descriptor>>>,
        boost::property<boost::edge_capacity_t, long,
                        boost::property<boost::edge_residual_capacity_t, long,
                                        boost::property<boost::edge_reverse_t, Traits::edge_descriptor>>>>;

    explicit BoostGridFlow(const GridCaps& caps)
        : m_graph(caps.Size() + 2), m_source(caps.Size()), m_sink(caps.Size() + 1)
    {
        for (int y = 0; y < caps.h; ++y) {
            for (int x = 0; x < caps.w; ++x) {
                const std::size_t i = caps.At(x, y);
                if (caps.source[i] > 0) {
                    AddPair(m_source, i, caps.source[i], 0);
                }
                if (caps.sink[i] > 0) {
                    AddPair(i, m_sink, caps.sink[i], 0);
                }
                if (x + 1 < caps.w && (caps.right[i] > 0 || caps.left[i + 1] > 0)) {
                    AddPair(i, i + 1, caps.right[i], caps.left[i + 1]);
                }
                if (y + 1 < caps.h && (caps.down[i] > 0 || caps.up[i + caps.w] > 0)) {
                    AddPair(i, i + caps.w, caps.down[i], caps.up[i + caps.w]);
                }
            }
        }
    }

    long long Solve() { return boost::boykov_kolmogorov_max_flow(m_graph, m_source, m_sink); }

private:
    void AddPair(std::size_t a, std::size_t b, long there, long back)
    {
        auto capacity = boost::get(boost::edge_capacity, m_graph);
        auto reverse = boost::get(boost::edge_reverse, m_graph);
        const auto ab = boost::add_edge(a, b, m_graph).first;
        const auto ba = boost::add_edge(b, a, m_graph).first;
        capacity[ab] = there;
        capacity[ba] = back;
        reverse[ab] = ba;
        reverse[ba] = ab;
    }

    Graph m_graph;
    std::size_t m_source;
    std::size_t m_sink;
};

inline long long BoostMaxFlow(const GridCaps& caps)
{
    BoostGridFlow flow(caps);
    return flow.Solve();
}

// Counts what a solver tells it, from any thread; asks to stop once `stopAfterChecks` questions were
// asked (never when negative).
class CountingProgress : public virtual Core::IProgressController
{
public:
    explicit CountingProgress(long long stopAfterChecks = -1) : m_stopAfterChecks(stopAfterChecks) {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Notify(Core::NotifyEvent event) override { lastEvent = static_cast<int>(event); }
    void SetMaximum(long long maximum) override { this->maximum = maximum; }
    void SetProgress(long long progress) override
    {
        this->progress = progress;
        ++progressCalls;
    }
    void IncProgress(long long delta) override
    {
        incrementSum += delta;
        ++incrementCalls;
    }
    bool CheckForStop() const override
    {
        const long long asked = checks.fetch_add(1) + 1;
        return stopNow.load() || (m_stopAfterChecks >= 0 && asked > m_stopAfterChecks);
    }

    std::atomic<long long> maximum{-1};
    std::atomic<long long> progress{-1};
    std::atomic<int> progressCalls{0};
    std::atomic<long long> incrementSum{0};
    std::atomic<long long> incrementCalls{0};
    mutable std::atomic<long long> checks{0};
    std::atomic<bool> stopNow{false};
    std::atomic<int> lastEvent{-1};

private:
    long long m_stopAfterChecks;
    RefCountImpl m_refCount;
};

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
