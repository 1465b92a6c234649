// Combining lasso outlines in polygon space: worked cases of adding and cutting outlines with the flags
// and order of the boundaries, clipping to the picture, and random outlines against a pixel reference
// that paints every outline in order; then boundaries turned into lasso outlines through the pins.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/MergeOutlines.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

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

namespace bg = boost::geometry;
using PlainPoint = bg::model::d2::point_xy<double>;
using PlainPolygon = bg::model::polygon<PlainPoint>;
using PlainRegion = bg::model::multi_polygon<PlainPolygon>;

// The plain overlay: every outline's simple sections joined one after the other by exclusive or, the
// outlines' insides added and cut in order over the whole region so far, the result cut to the picture.
PlainRegion PlainMerge(const std::vector<FlaggedOutline>& outlines, bool minus0, const QRect& picture)
{
    PlainRegion region;
    for (const auto& [outline, minus] : outlines) {
        QPolygon cut = outline;
        PlainRegion inside;
        for (const OutlineSection& section : PolygonSection(cut, true).second) {
            PlainPolygon polygon;
            for (const QPoint& p : section.first)
                polygon.outer().emplace_back(p.x(), p.y());
            polygon.outer().push_back(polygon.outer().front());
            bg::unique(polygon);
            bg::remove_spikes(polygon);
            bg::correct(polygon);
            if (polygon.outer().size() < 4 || bg::area(polygon) == 0)
                continue;
            PlainRegion joined;
            bg::sym_difference(inside, polygon, joined);
            inside = std::move(joined);
        }
        PlainRegion combined;
        if (minus == minus0)
            bg::union_(region, inside, combined);
        else
            bg::difference(region, inside, combined);
        region = std::move(combined);
    }
    const bg::model::box<PlainPoint> frame(PlainPoint(picture.left(), picture.top()),
                                           PlainPoint(picture.right(), picture.bottom()));
    PlainRegion clipped;
    bg::intersection(region, frame, clipped);
    return clipped;
}

// A hand-drawn looking loop: three lobes over two, so it crosses itself, with a wobbling radius and a
// one-pixel jitter that adds small kinks.
QPolygon DrawnLoop(std::mt19937& random, int points, const QPointF& centre, double rx, double ry)
{
    std::uniform_int_distribution<int> jitter(-1, 1);
    std::uniform_real_distribution<double> phase(0, 2 * M_PI);
    const double shift = phase(random);
    QPolygon loop;
    for (int k = 0; k < points; ++k) {
        const double t = 2 * M_PI * k / points;
        const double wobble = 1.0 + 0.05 * std::sin(17 * t + shift);
        const QPoint p(int(centre.x() + rx * wobble * std::sin(3 * t + shift)) + jitter(random),
                       int(centre.y() + ry * wobble * std::sin(2 * t)) + jitter(random));
        if (loop.isEmpty() || loop.last() != p)
            loop.append(p);
    }
    return loop;
}

// The boundaries painted by the odd rule, without smoothing: one byte a pixel, 255 inside.
QImage Painted(const std::vector<QPolygonF>& boundaries, const QSize& size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(0);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& boundary : boundaries)
        path.addPolygon(boundary);
    QPainter painter(&image);
    painter.fillPath(path, Qt::white);
    return image;
}

// Drawn, self-crossing outlines, some far apart and some overlapping, some cutting, some running off the
// picture: the merge's boundaries enclose what the plain overlay's do, to within the rounding of their
// corners to whole pixels (half a pixel along the boundaries).
TEST(MergeOutlinesTest, DrawnOutlinesAgreeWithThePlainOverlay)
{
    std::mt19937 random(4807);
    std::uniform_real_distribution<double> place(-10, 210), size(8, 70);
    std::uniform_int_distribution<int> count(2, 5), points(40, 300), flag(0, 2);
    const QRect picture(0, 0, 200, 200);
    for (int round = 0; round < 40; ++round) {
        std::vector<FlaggedOutline> outlines(size_t(count(random)));
        for (auto& [outline, minus] : outlines) {
            outline = DrawnLoop(random, points(random), QPointF(place(random), place(random)), size(random),
                                size(random));
            minus = flag(random) == 0;
        }
        const bool minus0 = outlines.front().second;
        std::vector<QPolygonF> merged, plain;
        double mergedArea = 0, plainArea = 0, perimeter = 0;
        for (const auto& [boundary, minus] : MergeOutlines(outlines, minus0, picture)) {
            mergedArea +=
                double(std::abs(Helper::GetPolygonArea2(boundary))) / 2 * (minus == minus0 ? 1 : -1);
            merged.emplace_back(boundary);
            for (int i = 0; i < boundary.size(); ++i)
                perimeter += QLineF(boundary[i], boundary[(i + 1) % boundary.size()]).length();
        }
        for (const PlainPolygon& polygon : PlainMerge(outlines, minus0, picture)) {
            plainArea += bg::area(polygon);
            std::vector<const PlainPolygon::ring_type*> rings{&polygon.outer()};
            for (const auto& hole : polygon.inners())
                rings.push_back(&hole);
            for (const auto* ring : rings) {
                QPolygonF boundary;
                for (const PlainPoint& p : *ring)
                    boundary << QPointF(p.x(), p.y());
                plain.push_back(boundary);
            }
        }
        const double tolerance = 0.5 * perimeter + 4;
        EXPECT_NEAR(mergedArea, plainArea, tolerance) << "round " << round << Describe(outlines);
        const QImage mergedImage = Painted(merged, picture.size());
        const QImage plainImage = Painted(plain, picture.size());
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                differing += mergedImage.constScanLine(y)[x] != plainImage.constScanLine(y)[x] ? 1 : 0;
        EXPECT_LE(differing, tolerance) << "round " << round << Describe(outlines);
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
