// Cutting self-crossing outlines into simple sections: crossing insertion, repeated points, section
// labels and order, degenerate outlines, and random outlines against the all-pairs crossing search.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

TEST(PolygonSectionTest, WorkedOutlines)
{
    struct Case
    {
        const char* name;
        QPolygon outline;
        // Picks which label comes first in the result: with false the sections labelled false
        // lead, with true those labelled true. It does not change the labels themselves.
        bool orientation;
        QPolygon withCrossings;
        QPolygon repeated;
        std::vector<OutlineSection> sections;
    };
    const QPolygon eight({QPoint(0, 0), QPoint(4, 4), QPoint(4, 0), QPoint(0, 4)});
    // The first edge (0, 0)–(4, 4) and the third (4, 0)–(0, 4) cross at (2, 2). The point is
    // inserted into both, so it occurs twice, and the outline can be cut where it repeats.
    const QPolygon eightCut(
        {QPoint(0, 0), QPoint(2, 2), QPoint(4, 4), QPoint(4, 0), QPoint(2, 2), QPoint(0, 4)});
    // The two halves of the eight wind in opposite directions, so their labels differ.
    const OutlineSection right(QPolygon({QPoint(4, 4), QPoint(4, 0), QPoint(2, 2)}), false);
    const OutlineSection left(QPolygon({QPoint(0, 0), QPoint(2, 2), QPoint(0, 4)}), true);
    const QPolygon square({QPoint(0, 0), QPoint(4, 0), QPoint(4, 4), QPoint(0, 4)});
    // The vector is spelled out because two points in bare braces could also build a QRect, from
    // which a QPolygon can be made as well.
    const QPolygon twoPoints(QVector<QPoint>{QPoint(0, 0), QPoint(3, 1)});
    const QPolygon line({QPoint(0, 0), QPoint(1, 1), QPoint(2, 2)});
    const QPolygon doubled({QPoint(0, 0), QPoint(1, 1), QPoint(0, 0), QPoint(1, 1)});
    // An outline without a repeated point comes back whole as one section; without area, as for
    // two points or a line, its label is false even when true is asked for. The doubled back
    // outline repeats both its points, leaving only loops of two points and so no section.
    const Case cases[] = {
        {"figure eight", eight, false, eightCut, QPolygon({QPoint(2, 2)}), {right, left}},
        {"figure eight, other label first", eight, true, eightCut, QPolygon({QPoint(2, 2)}), {left, right}},
        {"square", square, false, square, {}, {OutlineSection(square, true)}},
        {"two points", twoPoints, true, twoPoints, {}, {OutlineSection(twoPoints, false)}},
        {"collinear", line, true, line, {}, {OutlineSection(line, false)}},
        {"doubled back", doubled, false, doubled, QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(1, 1)}), {}},
    };
    for (const Case& c : cases) {
        // PolygonSection writes the crossings into the outline it is given, so it works on a copy
        // that is then compared with withCrossings.
        QPolygon outline = c.outline;
        const OutlineSections result = PolygonSection(outline, c.orientation);
        EXPECT_EQ(outline, c.withCrossings) << c.name;
        EXPECT_EQ(result.first, c.repeated) << c.name;
        EXPECT_EQ(result.second, c.sections) << c.name;
    }
}

TEST(PolygonSectionTest, OutAndBackLoopIsDropped)
{
    // (4, 0) is visited twice with only (6, 0) between: that loop has two points and no area.
    QPolygon outline({QPoint(0, 0), QPoint(4, 0), QPoint(6, 0), QPoint(4, 0), QPoint(4, 4), QPoint(0, 4)});
    const OutlineSections result = PolygonSection(outline, true);
    EXPECT_EQ(result.first, QPolygon({QPoint(4, 0)}));
    ASSERT_EQ(result.second.size(), 1u);
    // The cut point (4, 0) stays in the remaining section, but only once.
    EXPECT_EQ(result.second[0].first, QPolygon({QPoint(0, 0), QPoint(4, 0), QPoint(4, 4), QPoint(0, 4)}));
}

TEST(PolygonSectionTest, TouchingCornerIsInsertedOnce)
{
    // The corner (2, 0) of the notch touches the top edge (0, 0)–(4, 0).
    QPolygon outline({QPoint(0, 0), QPoint(4, 0), QPoint(4, 4), QPoint(2, 0), QPoint(0, 4)});
    // Both edges that meet in the corner (2, 0) touch the top edge there, so the point is found
    // twice for that edge. It is also an end of those two edges, which therefore gain nothing.
    AddSelfIntersectionPoints(outline);
    EXPECT_EQ(outline,
              QPolygon({QPoint(0, 0), QPoint(2, 0), QPoint(4, 0), QPoint(4, 4), QPoint(2, 0), QPoint(0, 4)}));
}

TEST(PolygonSectionTest, LargeCoordinates)
{
    // The square of 50000 is 2.5e9, past the signed 32-bit range but inside the unsigned one; the
    // square of 100000, 1e10, is past both.
    for (const int size : {50000, 100000}) {
        QPolygon outline({QPoint(0, 0), QPoint(size, size), QPoint(size, 0), QPoint(0, size)});
        const OutlineSections result = PolygonSection(outline, false);
        const QPoint middle(size / 2, size / 2);
        EXPECT_EQ(result.first, QPolygon({middle}));
        ASSERT_EQ(result.second.size(), 2u);
        EXPECT_EQ(result.second[0],
                  OutlineSection(QPolygon({QPoint(size, size), QPoint(size, 0), middle}), false));
        EXPECT_EQ(result.second[1], OutlineSection(QPolygon({QPoint(0, 0), middle, QPoint(0, size)}), true));
    }
}

// Crossing insertion as first written: every pair of non-adjacent edges.
QPolygon PlainCrossings(QPolygon outline)
{
    const int n = outline.size();
    if (n <= 2)
        return outline;
    struct Record
    {
        int edge;
        QPoint point;
    };
    std::vector<Record> records;
    // Edges count from 1: edge k runs from point k - 1 to point k, and edge n closes the outline.
    // The lambda reads the outline by reference, so no point may be inserted before the records
    // are complete and sorted.
    auto edge = [&](int k) { return Helper::Segment(outline[k - 1], outline[k % n]); };
    // Keeps a point once per edge, however many other edges pass through it, and drops it where it
    // is already an end of that edge.
    auto offer = [&](int k, const QPoint& x) {
        if (edge(k).IsEnd(x))
            return;
        for (const Record& r : records)
            if (r.edge == k && r.point == x)
                return;
        records.push_back({k, x});
    };
    // The pair of edge 1 and edge n is visited too, although they are neighbours; the start point
    // they share is an end of both, so offer drops it.
    for (int i = 1; i <= n - 2; ++i)
        for (int k = i + 2; k <= n; ++k)
            if (const auto x = edge(i) & edge(k)) {
                offer(i, *x);
                offer(k, *x);
            }
    // Squared in 64 bits, since a difference of 100000 already gives 1e10.
    auto distance = [&](const Record& r) {
        const QPoint d = r.point - outline[r.edge - 1];
        return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    };
    std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
        if (a.edge != b.edge)
            return a.edge < b.edge;
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        // Different integer points can be equally far from the edge's start, as (1, 2) and (2, 1)
        // are from (0, 0); the comparer gives them a fixed order.
        return Helper::PointComparer()(a.point, b.point);
    });
    // The m points inserted before have shifted the rest by m. In the figure eight, the records
    // for edges 1 and 3 go to index 1 and to 3 + 1 = 4.
    for (size_t m = 0; m < records.size(); ++m)
        outline.insert(records[m].edge + int(m), records[m].point);
    return outline;
}

TEST(PolygonSectionTest, RandomOutlinesMatchTheAllPairsSearch)
{
    std::mt19937 random(4814);
    for (int round = 0; round < 400; ++round) {
        // The small range of 30 makes points coincide and edges touch often, while 100000 tests
        // the arithmetic.
        const int scale = round % 3 == 0 ? 100000 : (round % 3 == 1 ? 30 : 400);
        std::uniform_int_distribution<int> coordinate(0, scale);
        const int n = 3 + int(random() % 120);
        QPolygon outline;
        QPoint p(coordinate(random), coordinate(random));
        // Steps reach 5000, 2 or 20 for the scales 100000, 30 and 400; the lower bound of 2
        // matters for 30, where the division gives 1.
        const int step = std::max(2, scale / 20);
        std::uniform_int_distribution<int> walk(-step, step);
        for (int k = 0; k < n; ++k) {
            outline.append(p);
            // About one point in eight jumps anywhere, which adds long edges across the outline;
            // the others take a short step, clamped to the range.
            if (random() % 8 == 0)
                p = QPoint(coordinate(random), coordinate(random));
            else
                p = QPoint(qBound(0, p.x() + walk(random), scale), qBound(0, p.y() + walk(random), scale));
        }
        QPolygon fast = outline;
        AddSelfIntersectionPoints(fast);
        ASSERT_EQ(fast, PlainCrossings(outline)) << round;

        // Every section is labelled by its own area, which is not zero.
        QPolygon copy = outline;
        // The loop binds to a member of the returned pair, which keeps the whole temporary alive
        // until the loop ends. The orientation alternates from round to round.
        for (const OutlineSection& section : PolygonSection(copy, round % 2).second) {
            EXPECT_NE(Helper::GetPolygonArea2(section.first), 0) << round;
            EXPECT_EQ(section.second, Helper::GetPolygonOrientation(section.first)) << round;
            EXPECT_GE(section.first.size(), 3);
        }
    }
}

TEST(PolygonSectionTest, CrossingsBetweenRandomOutlinesMatchTheAllPairsSearch)
{
    std::mt19937 random(4848);
    for (int round = 0; round < 200; ++round) {
        // Coordinates up to 100 000 in every third round, past the 32-bit range of squared differences.
        const int scale = round % 3 == 0 ? 100000 : (round % 3 == 1 ? 30 : 400);
        std::uniform_int_distribution<int> coordinate(0, scale);
        // One to four outlines; with a single one there is no pair, and the result must be empty.
        std::vector<QPolygon> outlines(size_t(1 + random() % 4));
        for (QPolygon& outline : outlines) {
            const int n = 1 + int(random() % 60);
            for (int k = 0; k < n; ++k)
                outline.append(QPoint(coordinate(random), coordinate(random)));
        }
        // A multiset, because a point counts once for each pair of edges that meets there, while
        // the order in which crossings are found does not matter.
        std::multiset<QPoint, Helper::PointComparer> plain;
        for (size_t a = 0; a < outlines.size(); ++a)
            for (size_t b = a + 1; b < outlines.size(); ++b)
                for (int i = 0; i < outlines[a].size(); ++i)
                    for (int k = 0; k < outlines[b].size(); ++k) {
                        const QPolygon& pa = outlines[a];
                        const QPolygon& pb = outlines[b];
                        // Here an edge runs from a point back to the one before it, and index 0
                        // takes the closing edge. An outline of one point gives an edge from that
                        // point to itself.
                        const Helper::Segment ea(pa[i], pa[i == 0 ? pa.size() - 1 : i - 1]);
                        const Helper::Segment eb(pb[k], pb[k == 0 ? pb.size() - 1 : k - 1]);
                        if (const auto crossing = ea & eb)
                            plain.insert(*crossing);
                    }
        using PointBag = std::multiset<QPoint, Helper::PointComparer>;
        const std::vector<QPoint> found = CrossingsBetweenOutlines(outlines);
        ASSERT_EQ(PointBag(found.begin(), found.end()), plain) << round;
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
