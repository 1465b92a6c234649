// Combining lasso outlines in polygon space: worked cases of adding and cutting outlines with the flags
// and order of the boundaries, clipping to the picture, and random outlines against a pixel reference
// that paints every outline in order; then boundaries turned into lasso outlines through the pins.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/MergeOutlines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

QPolygon Rect(int left, int top, int right, int bottom)
{
    return QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)});
}

// Reverses the point order: the same region, drawn the other way round.
QPolygon Reversed(QPolygon polygon)
{
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// The boundary as a point set, where it starts and which way it runs do not matter.
std::set<QPoint, Helper::PointComparer> Points(const QPolygon& polygon)
{
    return {polygon.begin(), polygon.end()};
}

const QRect PICTURE(0, 0, 200, 200);

TEST(MergeOutlinesTest, WorkedCases)
{
    struct Case
    {
        const char* name;
        std::vector<FlaggedOutline> outlines;
        std::vector<FlaggedOutline> boundaries;  // points compared as sets, first points exactly
    };
    const QPolygon eight({QPoint(0, 0), QPoint(40, 40), QPoint(40, 0), QPoint(0, 40)});
    const Case cases[] = {
        {"a lone square", {{Rect(10, 10, 50, 50), false}}, {{Rect(10, 10, 50, 50), false}}},
        {"drawn the other way round",
         {{Reversed(Rect(10, 10, 50, 50)), false}},
         {{Rect(10, 10, 50, 50), false}}},
        {"two overlapping squares",
         {{Rect(10, 10, 50, 50), false}, {Rect(30, 30, 70, 70), false}},
         {{QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(50, 30), QPoint(70, 30), QPoint(70, 70),
                     QPoint(30, 70), QPoint(30, 50), QPoint(10, 50)}),
           false}}},
        {"a hole cut out",
         {{Rect(10, 10, 70, 70), false}, {Rect(30, 30, 50, 50), true}},
         {{Rect(10, 10, 70, 70), false}, {Rect(30, 30, 50, 50), true}}},
        {"an island in the hole",
         {{Rect(10, 10, 90, 90), false}, {Rect(30, 30, 70, 70), true}, {Rect(40, 40, 60, 60), false}},
         {{Rect(10, 10, 90, 90), false}, {Rect(30, 30, 70, 70), true}, {Rect(40, 40, 60, 60), false}}},
        {"a cut off every region",
         {{Rect(5, 5, 35, 35), false}, {Rect(60, 40, 80, 60), true}},
         {{Rect(5, 5, 35, 35), false}}},
        {"a cut first: cuts add, adding outlines cut",
         {{Rect(60, 40, 80, 60), true}, {Rect(5, 5, 35, 35), false}},
         {{Rect(60, 40, 80, 60), true}}},
        {"a cut across",
         {{Rect(10, 10, 50, 50), false}, {Rect(30, 0, 60, 60), true}},
         {{Rect(10, 10, 30, 50), false}}},
        {"regions top row first",
         {{Rect(10, 50, 30, 70), false}, {Rect(60, 10, 80, 30), false}},
         {{Rect(60, 10, 80, 30), false}, {Rect(10, 50, 30, 70), false}}},
        {"a figure eight encloses both loops",
         {{eight, false}},
         {{QPolygon({QPoint(0, 0), QPoint(20, 20), QPoint(0, 40)}), false},
          {QPolygon({QPoint(40, 0), QPoint(40, 40), QPoint(20, 20)}), false}}},
        {"a loop inside its own loop is a hole",
         {{QPolygon({QPoint(0, 0), QPoint(60, 0), QPoint(60, 60), QPoint(0, 60), QPoint(0, 0), QPoint(20, 20),
                     QPoint(20, 40), QPoint(40, 40), QPoint(40, 20), QPoint(20, 20)}),
           false}},
         {{Rect(0, 0, 60, 60), false}, {Rect(20, 20, 40, 40), true}}},
        {"clipped to the picture", {{Rect(150, 150, 260, 260), false}}, {{Rect(150, 150, 199, 199), false}}},
        {"wholly outside the picture", {{Rect(300, 300, 320, 320), false}}, {}},
        {"two points and a line enclose nothing",
         {{QPolygon(QVector<QPoint>{QPoint(1, 1), QPoint(9, 9)}), false},
          {QPolygon({QPoint(0, 0), QPoint(5, 5), QPoint(10, 10)}), false}},
         {}},
    };
    for (const Case& c : cases) {
        const std::vector<FlaggedOutline> merged =
            MergeOutlines(c.outlines, c.outlines.front().second, PICTURE);
        ASSERT_EQ(merged.size(), c.boundaries.size()) << c.name;
        for (size_t i = 0; i < merged.size(); ++i) {
            EXPECT_EQ(Points(merged[i].first), Points(c.boundaries[i].first)) << c.name << " " << i;
            EXPECT_EQ(merged[i].first.front(), c.boundaries[i].first.front()) << c.name << " " << i;
            EXPECT_EQ(merged[i].second, c.boundaries[i].second) << c.name << " " << i;
        }
    }
}

bool OddInside(const QPolygon& polygon, double x, double y)
{
    bool inside = false;
    const int n = polygon.size();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[i].x(), yi = polygon[i].y(), xj = polygon[j].x(), yj = polygon[j].y();
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

double DistanceToEdges(const QPolygon& polygon, double x, double y)
{
    double best = 1e9;
    const int n = polygon.size();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double ax = polygon[j].x(), ay = polygon[j].y(), dx = polygon[i].x() - ax,
                     dy = polygon[i].y() - ay;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

std::string Describe(const std::vector<FlaggedOutline>& outlines)
{
    std::string text;
    for (const auto& [outline, minus] : outlines) {
        text += minus ? "\n- " : "\n+ ";
        for (const QPoint& p : outline)
            text += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    }
    return text;
}

// Random outlines, some crossing themselves, some cutting: every pixel centre clear of all edges is inside
// the merged boundaries exactly when painting the outlines in order covers it.
TEST(MergeOutlinesTest, RandomOutlinesAgreeWithPaintingThemInOrder)
{
    std::mt19937 random(48);
    std::uniform_int_distribution<int> coordinate(0, 79), count(3, 9), flag(0, 3);
    const QRect picture(0, 0, 80, 80);
    for (int round = 0; round < 60; ++round) {
        std::vector<FlaggedOutline> outlines(size_t(count(random) / 3 + 1));
        for (auto& [outline, minus] : outlines) {
            const int points = count(random);
            for (int k = 0; k < points; ++k)
                outline << QPoint(coordinate(random), coordinate(random));
            minus = flag(random) == 0;
        }
        const bool minus0 = outlines.front().second;
        const std::vector<FlaggedOutline> merged = MergeOutlines(outlines, minus0, picture);
        for (const auto& [boundary, minus] : merged)
            EXPECT_GE(boundary.size(), 3) << round;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                bool clear = true, painted = false;
                for (const auto& [outline, minus] : outlines) {
                    clear = clear && DistanceToEdges(outline, x, y) > 1.5;
                    if (OddInside(outline, x, y))
                        painted = minus == minus0;
                }
                bool inside = false;
                for (const auto& [boundary, minus] : merged) {
                    clear = clear && DistanceToEdges(boundary, x, y) > 1.0;
                    inside = inside != OddInside(boundary, x, y);
                }
                if (clear) {
                    ASSERT_EQ(inside, painted) << "round " << round << " at " << x << ", " << y
                                               << Describe(outlines) << " merged " << Describe(merged);
                }
            }
        }
    }
}

TEST(MergeOutlinesTest, BoundariesRunThroughPinsAndKeepNewCornersAsKeyPoints)
{
    // The union of two squares: its crossings (50, 30) and (30, 50) are pins, as the corners are.
    PinPoints pins;
    for (const QPolygon& square : {Rect(10, 10, 50, 50), Rect(30, 30, 70, 70)})
        for (const QPoint& p : square)
            pins.insert(p);
    pins.insert(QPoint(50, 30));
    pins.insert(QPoint(30, 50));
    const auto merged =
        MergeOutlines({{Rect(10, 10, 50, 50), false}, {Rect(30, 30, 70, 70), false}}, false, PICTURE);
    ASSERT_EQ(merged.size(), 1u);
    QPolygon keys;
    const QPolygon outline = RingToOutline(merged.front().first, pins, keys);
    EXPECT_EQ(Points(outline), Points(merged.front().first));
    EXPECT_TRUE(keys.isEmpty());

    // A corner one pixel off a pin is pulled onto it; a corner away from every pin stays and becomes a key
    // point; a pin inside an edge is put into it.
    QPolygon moreKeys;
    const QPolygon ring = Rect(0, 0, 20, 20);
    const PinPoints near{QPoint(1, 1), QPoint(10, 20)};
    EXPECT_EQ(RingToOutline(ring, near, moreKeys),
              QPolygon({QPoint(1, 1), QPoint(20, 0), QPoint(20, 20), QPoint(10, 20), QPoint(0, 20)}));
    EXPECT_EQ(moreKeys, QPolygon({QPoint(20, 0), QPoint(20, 20), QPoint(0, 20)}));

    // Two columns wide: nothing is left.
    QPolygon none;
    EXPECT_TRUE(RingToOutline(Rect(0, 0, 1, 20), {}, none).isEmpty());
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
