// The threaded grid max-flow against Boost's max-flow, its block geometry, progress and stop handling.
//
// Under ThreadSanitizer: the tests need only the solver's header, BaseRuntime and GoogleTest, so compile
// this file alone with -fsanitize=thread after a normal build (from the source folder):
//   g++ -std=c++17 -O1 -g -fsanitize=thread -IProc/Effects/ImageFx/include -IProc/Effects/ImageFx/tests
//       -IPlatform/BaseRuntime/include -Ibuild/Platform/BaseRuntime/include
//       Proc/Effects/ImageFx/tests/GridGraphMaxFlowTest.cpp -Lbuild/lib -Wl,-rpath,$PWD/build/lib
//       -lBaseRuntime -lgtest -lgtest_main -lpthread -o /tmp/gridflow-tsan && /tmp/gridflow-tsan

#include "GridFlowTestKit.h"

#include <ImageFx/Segmentation/GridGraph_2D_4C_MT.h>

#include <BaseRuntime/RefCount/SP.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using Graph = GridGraph_2D_4C_MT<short, short, short>;

SP<CountingProgress> NewProgress(long long stopAfterChecks = -1)
{
    return SP<CountingProgress>(new CountingProgress(stopAfterChecks));
}

void Load(Graph& graph, const GridCaps& caps)
{
    graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(), caps.up.data(),
                   caps.down.data());
}

long long SolverCut(const Graph& graph, const GridCaps& caps)
{
    return CutValue(caps, [&graph](int x, int y) { return graph.is_sink_side(x, y); });
}

enum class Kind
{
    Random,
    Picture
};

struct FlowCase
{
    int w;
    int h;
    int block;
    Kind kind;
    unsigned seed;
};

std::ostream& operator<<(std::ostream& out, const FlowCase& c)
{
    return out << c.w << "x" << c.h << " block " << c.block
               << (c.kind == Kind::Random ? " random" : " picture") << " seed " << c.seed;
}

GridCaps MakeCaps(const FlowCase& c)
{
    if (c.kind == Kind::Random) {
        return RandomCaps(c.w, c.h, c.seed);
    }
    return PictureCaps(EllipsePicture(c.w, c.h, 12.0, c.seed), c.w, c.h, 3200.0, 2);
}

class GridGraphFlowTest : public ::testing::TestWithParam<std::tuple<FlowCase, int>>
{
};

// The labelling's cut is a minimum cut: its value is Boost's maximum flow. Every block and every
// boundary is reported once.
TEST_P(GridGraphFlowTest, CutEqualsBoostFlow)
{
    const FlowCase c = std::get<0>(GetParam());
    const int threads = std::get<1>(GetParam());
    const GridCaps caps = MakeCaps(c);
    auto progress = NewProgress();
    Graph graph(c.w, c.h, threads, c.block, progress);
    Load(graph, caps);
    graph.compute_maxflow();

    EXPECT_EQ(SolverCut(graph, caps), BoostMaxFlow(caps));
    EXPECT_EQ(progress->maximum.load(), graph.block_count() + graph.boundary_count());
    EXPECT_EQ(progress->incrementSum.load(), progress->maximum.load());
    EXPECT_EQ(graph.boundaries_left(), 0);
}

const FlowCase kFlowCases[] = {
    {1, 1, 16, Kind::Random, 1},     {57, 1, 16, Kind::Random, 2},    {1, 40, 16, Kind::Random, 3},
    {37, 23, 16, Kind::Random, 4},   {37, 23, 640, Kind::Random, 5},  {100, 70, 16, Kind::Random, 6},
    {100, 70, 16, Kind::Random, 7},  {37, 23, 16, Kind::Picture, 8},  {100, 70, 16, Kind::Picture, 9},
    {100, 70, 8, Kind::Picture, 10}, {100, 70, 13, Kind::Random, 11}, {57, 1, 16, Kind::Picture, 12},
};

INSTANTIATE_TEST_SUITE_P(Grids, GridGraphFlowTest,
                         ::testing::Combine(::testing::ValuesIn(kFlowCases), ::testing::Values(1, 2, 12)));

// Grids whose maximum flow is known by construction. Every worker count finds it, and the labelling's cut
// has exactly that value, so it is a minimum cut.
struct KnownFlowCase
{
    const char* name;
    int w, h, block;
    std::function<void(GridCaps&)> build;
    long long flow;
};

// Source on the left column, sink on the right one, every row cut once by the weakest link of its row.
void RowsToTheRight(GridCaps& caps, short rowLink, short column, short link, short vertical)
{
    for (int y = 0; y < caps.h; ++y) {
        caps.source[caps.At(0, y)] = 1000;
        caps.sink[caps.At(caps.w - 1, y)] = 1000;
        for (int x = 0; x + 1 < caps.w; ++x) {
            const short c = x == column ? rowLink : link;
            caps.SetRight(x, y, c, c);
        }
    }
    for (int y = 0; y + 1 < caps.h; ++y) {
        for (int x = 0; x < caps.w; ++x) {
            caps.SetDown(x, y, vertical, vertical);
        }
    }
}

class GridGraphKnownFlowTest : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

const KnownFlowCase& KnownFlow(int index)
{
    static const KnownFlowCase cases[] = {
        {"one row, weakest link 3", 4, 1, 16,
         [](GridCaps& c) {
             c.source[0] = 10;
             c.sink[3] = 10;
             c.SetRight(0, 0, 5, 5);
             c.SetRight(1, 0, 3, 9);
             c.SetRight(2, 0, 7, 7);
         },
         3},
        {"one row, the terminals are the bottleneck", 5, 1, 8,
         [](GridCaps& c) {
             c.source[0] = 4;
             c.sink[4] = 6;
             for (int x = 0; x < 4; ++x) {
                 c.SetRight(x, 0, 100, 0);
             }
         },
         4},
        {"equal terminals cancel on the pixel", 3, 3, 8,
         [](GridCaps& c) {
             c.source[c.At(1, 1)] = 9;
             c.sink[c.At(1, 1)] = 9;
         },
         9},
        {"a wall of links 1 across blocks", 37, 23, 8,
         [](GridCaps& c) { RowsToTheRight(c, 1, 20, 900, 700); }, 23},
        {"a wall on a block boundary", 40, 30, 8, [](GridCaps& c) { RowsToTheRight(c, 2, 6, 1025, 1025); },
         60},
        {"one-way links: only the way to the sink counts", 30, 10, 8,
         [](GridCaps& c) {
             RowsToTheRight(c, 5, 12, 600, 0);
             for (int y = 0; y < c.h; ++y) {
                 c.SetRight(12, y, 5, 1025);
             }
         },
         50},
        {"source disc, sink border, no links", 50, 40, 16,
         [](GridCaps& c) {
             for (int y = 0; y < c.h; ++y) {
                 for (int x = 0; x < c.w; ++x) {
                     c.source[c.At(x, y)] =
                         static_cast<short>((x - 25) * (x - 25) + (y - 20) * (y - 20) < 25 ? 7 : 0);
                     c.sink[c.At(x, y)] = static_cast<short>(x == 0 || y == 0 ? 3 : 0);
                 }
             }
         },
         0},
    };
    return cases[index];
}

TEST_P(GridGraphKnownFlowTest, EveryWorkerCountFindsTheKnownFlow)
{
    const KnownFlowCase& c = KnownFlow(std::get<0>(GetParam()));
    const int threads = std::get<1>(GetParam());
    SCOPED_TRACE(c.name);
    GridCaps caps(c.w, c.h);
    c.build(caps);
    Graph graph(c.w, c.h, threads, c.block, NewProgress());
    Load(graph, caps);
    graph.compute_maxflow();
    EXPECT_EQ(SolverCut(graph, caps), c.flow);
    EXPECT_EQ(BoostMaxFlow(caps), c.flow);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridGraphKnownFlowTest,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Values(1, 2, 4)));

struct GeometryCase
{
    int w, h, block;
    int W, H, bx, by, boundaries;
};

TEST(GridGraphGeometryTest, PaddingBlocksAndProgressMaximum)
{
    const GeometryCase cases[] = {
        {4000, 3000, 640, 4008, 3008, 7, 5, 58}, {37, 23, 640, 40, 32, 1, 1, 0}, {1, 1, 16, 8, 8, 1, 1, 0},
        {100, 70, 16, 104, 72, 7, 5, 58},        {6, 6, 16, 8, 8, 1, 1, 0},      {7, 7, 16, 16, 16, 1, 1, 0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto progress = NewProgress();
        Graph graph(c.w, c.h, 12, c.block, progress);
        EXPECT_EQ(graph.padded_width(), c.W);
        EXPECT_EQ(graph.padded_height(), c.H);
        EXPECT_EQ(graph.blocks_per_row(), c.bx);
        EXPECT_EQ(graph.block_rows(), c.by);
        EXPECT_EQ(graph.boundary_count(), c.boundaries);
        EXPECT_EQ(progress->maximum.load(), c.bx * c.by + c.boundaries);
        EXPECT_EQ(progress->progress.load(), 0);
    }
}

TEST(GridGraphGeometryTest, NodesAreStoredInTiles)
{
    Graph graph(20, 10, 1, 16, NewProgress());  // 24 x 16 nodes: 3 tiles per tile row
    EXPECT_EQ(graph.node_id(0, 0), 0);
    EXPECT_EQ(graph.node_id(7, 0), 7);
    EXPECT_EQ(graph.node_id(8, 0), 64);
    EXPECT_EQ(graph.node_id(0, 1), 8);
    EXPECT_EQ(graph.node_id(9, 9), (1 * 3 + 1) * 64 + 1 * 8 + 1);
}

// Single pixels: what their terminal capacities make of them when nothing links them.
TEST(GridGraphLabelTest, IsolatedPixels)
{
    struct Case
    {
        short s, t;
        int label;
    };
    const Case cases[] = {
        {5, 5, Graph::FREE},  // equal capacities cancel: free, source side
        {0, 0, Graph::FREE},  // unreached: source side
        {9, 0, Graph::SOURCE}, {0, 9, Graph::SINK},  {9, 4, Graph::SOURCE},
        {4, 9, Graph::SINK},   {-3, 0, Graph::FREE},  // below 1 does not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + "/" + std::to_string(c.t));
        GridCaps caps(1, 1);
        caps.source[0] = c.s;
        caps.sink[0] = c.t;
        Graph graph(1, 1, 2, 16, NewProgress());
        Load(graph, caps);
        graph.compute_maxflow();
        EXPECT_EQ(graph.get_label(0, 0), c.label);
        EXPECT_EQ(graph.is_sink_side(0, 0), c.label == Graph::SINK);
    }
}

// Border nodes never join a tree, even when the caller leaves capacity on edges that leave the image.
TEST(GridGraphLabelTest, BorderNodesStayFree)
{
    GridCaps caps = RandomCaps(37, 23, 21);
    for (short& c : caps.left) {
        c = static_cast<short>(c == 0 ? 700 : c);
    }
    for (short& c : caps.up) {
        c = static_cast<short>(c == 0 ? 700 : c);
    }
    for (std::size_t i = 0; i < caps.Size(); ++i) {
        caps.right[i] = static_cast<short>(caps.right[i] == 0 ? 700 : caps.right[i]);
        caps.down[i] = static_cast<short>(caps.down[i] == 0 ? 700 : caps.down[i]);
    }
    Graph graph(37, 23, 4, 16, NewProgress());
    Load(graph, caps);
    graph.compute_maxflow();
    for (int Y = 0; Y < graph.padded_height(); ++Y) {
        for (int X = 0; X < graph.padded_width(); ++X) {
            if (X == 0 || Y == 0 || X > 37 || Y > 23) {
                ASSERT_EQ(graph.get_node_label(X, Y), Graph::FREE) << X << "," << Y;
            }
        }
    }
    // The edges leaving the image are not part of the graph.
    GridCaps inside = caps;
    for (int y = 0; y < 23; ++y) {
        inside.left[inside.At(0, y)] = 0;
        inside.right[inside.At(36, y)] = 0;
    }
    for (int x = 0; x < 37; ++x) {
        inside.up[inside.At(x, 0)] = 0;
        inside.down[inside.At(x, 22)] = 0;
    }
    EXPECT_EQ(SolverCut(graph, inside), BoostMaxFlow(inside));
}

// A stop request standing before the solver starts ends every worker at its first question.
TEST(GridGraphStopTest, StopBeforeSolvingEndsEveryWorkerAtEntry)
{
    for (int threads : {1, 2, 12}) {
        SCOPED_TRACE(threads);
        const GridCaps caps = RandomCaps(100, 70, 31);
        auto progress = NewProgress();
        Graph graph(100, 70, threads, 16, progress);
        Load(graph, caps);
        progress->stopNow = true;
        graph.compute_maxflow();
        EXPECT_EQ(progress->checks.load(), threads);
        EXPECT_EQ(progress->incrementCalls.load(), 0);
        EXPECT_EQ(graph.boundaries_left(), graph.boundary_count());
    }
}

// A stop request in the middle ends the run early: not every step is reported and the call returns.
TEST(GridGraphStopTest, StopWhileSolvingReturns)
{
    for (long long after : {1LL, 50LL, 400LL, 3000LL}) {
        SCOPED_TRACE(after);
        const GridCaps caps = RandomCaps(100, 70, 32);
        auto progress = NewProgress(after);
        Graph graph(100, 70, 4, 16, progress);
        Load(graph, caps);
        graph.compute_maxflow();
        EXPECT_LT(progress->incrementSum.load(), progress->maximum.load());
    }
}

// Workers that cannot be started leave their work to the others; with none started the calling thread
// solves everything.
TEST(GridGraphThreadsTest, FailedStartsStillSolveEverything)
{
    struct Case
    {
        const char* name;
        std::function<bool(int)> filter;
    };
    const Case cases[] = {
        {"none started", [](int) { return false; }},
        {"only the last", [](int i) { return i == 11; }},
        {"odd ones", [](int i) { return i % 2 == 1; }},
    };
    const GridCaps caps = RandomCaps(100, 70, 41);
    const long long expected = BoostMaxFlow(caps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto progress = NewProgress();
        Graph graph(100, 70, 12, 16, progress);
        graph.set_start_filter(c.filter);
        Load(graph, caps);
        graph.compute_maxflow();
        EXPECT_EQ(SolverCut(graph, caps), expected);
        EXPECT_EQ(progress->incrementSum.load(), progress->maximum.load());
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
