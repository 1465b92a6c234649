// Turning traced contours into lasso outlines: exact and near pins, corners, completion with pins on
// straight runs, spike and thin-outline removal, key-point insertion, and random contours against a
// reference that searches every pin.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>

#include <gtest/gtest.h>

#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using Contour = std::vector<Proc::Geometry::Point<int>>;

// Takes over just the given vertices, so a square becomes four points with long runs between them,
// where StepRectangle gives a point for each pixel.
Contour ToContour(const QPolygon& polygon)
{
    Contour contour;
    for (const QPoint& p : polygon)
        contour.emplace_back(p.x(), p.y());
    return contour;
}

// The rectangle's boundary pixels, one step at a time, clockwise from the top-left corner.
Contour StepRectangle(int left, int top, int right, int bottom)
{
    Contour contour;
    // Each loop stops short of its last corner, which the next one adds, so no corner is doubled:
    // a square from 0 to 10 gives 40 points. With top equal to bottom the vertical loops are empty
    // and the row is walked there and back, 20 points for 0 to 10.
    for (int x = left; x < right; ++x)
        contour.emplace_back(x, top);
    for (int y = top; y < bottom; ++y)
        contour.emplace_back(right, y);
    for (int x = right; x > left; --x)
        contour.emplace_back(x, bottom);
    for (int y = bottom; y > top; --y)
        contour.emplace_back(left, y);
    return contour;
}

const QPolygon CORNERS({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)});

TEST(ContourToOutlineTest, WorkedCases)
{
    struct Case
    {
        const char* name;
        Contour contour;
        PinPoints pins;
        QPolygon keys;
        QPolygon outline;
        QPolygon keysAfter;
    };
    // The keys column goes in and keysAfter comes out: the given points stay in front and the
    // corners found are appended. A corner replaced by a pin is missing there, as (0,0) is when
    // the pin (-2,-2) pulls it at 4 + 4 = 8. The pin (-3,0) is at 9 and too far. Two pins both at
    // 8 cancel each other, and the corner stays.
    const Case cases[] = {
        {"corners only", ToContour(CORNERS), {}, {}, CORNERS, CORNERS},
        {"pixel steps keep right angles", StepRectangle(0, 0, 10, 10), {}, {}, CORNERS, CORNERS},
        {"exact pin on a straight run",
         StepRectangle(0, 0, 10, 10),
         {QPoint(5, 0)},
         {},
         QPolygon({QPoint(0, 0), QPoint(5, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}),
         CORNERS},
        {"pin completes a long run",
         ToContour(CORNERS),
         {QPoint(5, 0)},
         {},
         QPolygon({QPoint(0, 0), QPoint(5, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}),
         CORNERS},
        {"squared distance 8 pulls",
         ToContour(CORNERS),
         {QPoint(-2, -2)},
         {},
         QPolygon({QPoint(-2, -2), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}),
         QPolygon({QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)})},
        {"squared distance 9 does not", ToContour(CORNERS), {QPoint(-3, 0)}, {}, CORNERS, CORNERS},
        {"a tie does not pull", ToContour(CORNERS), {QPoint(-2, -2), QPoint(-2, 2)}, {}, CORNERS, CORNERS},
        {"key point on a corner is not doubled",
         ToContour(CORNERS),
         {},
         QPolygon({QPoint(10, 0)}),
         CORNERS,
         QPolygon({QPoint(10, 0)}) + CORNERS},
        {"key point on an edge is inserted",
         ToContour(CORNERS),
         {},
         QPolygon({QPoint(10, 5)}),
         QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 5), QPoint(10, 10), QPoint(0, 10)}),
         QPolygon({QPoint(10, 5)}) + CORNERS},
        {"key point on no edge is left out",
         ToContour(CORNERS),
         {},
         QPolygon({QPoint(5, 5)}),
         CORNERS,
         QPolygon({QPoint(5, 5)}) + CORNERS},
        {"two columns",
         ToContour(QPolygon({QPoint(0, 0), QPoint(1, 0), QPoint(1, 10), QPoint(0, 10)})),
         {},
         {},
         {},
         QPolygon({QPoint(0, 0), QPoint(1, 0), QPoint(1, 10), QPoint(0, 10)})},
        {"one row",
         StepRectangle(0, 0, 10, 0),
         {},
         {},
         {},
         QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(10, 0)})},
    };
    // The conversion appends to the keys it is given, so each case works on a copy.
    for (const Case& c : cases) {
        QPolygon keys = c.keys;
        EXPECT_EQ(ContourToOutline(c.contour, c.pins, keys), c.outline) << c.name;
        EXPECT_EQ(keys, c.keysAfter) << c.name;
    }
}

// The conversion as first written: every pin is searched for every contour point.
void AppendPlain(QPolygon& outline, const QPoint& q)
{
    if (outline.isEmpty() || outline.last() != q)
        outline.append(q);
}

// Works in stages that depend on their order: build the outline from contour points and pins,
// remove spikes, collapse repeats, insert the key points, and last reject what is too thin. The
// corners found are appended to keys on the way, even if the outline is rejected in the end.
QPolygon PlainConversion(const Contour& contour, const PinPoints& pins, QPolygon& keys)
{
    QPolygon result;
    const int n = int(contour.size());
    // The contour is closed: index -1 wraps to the last point and index n to the first. Adding n
    // first keeps the remainder from being negative.
    auto at = [&](int i) { return QPoint(contour[(i + n) % n].x, contour[(i + n) % n].y); };
    for (int i = 0; i < n; ++i) {
        const QPoint p = at(i), prev = at(i - 1), next = at(i + 1);
        // A contour point that is itself a pin goes in without being noted as a key, and the run
        // after it is not searched for pins.
        if (pins.count(p)) {
            AppendPlain(result, p);
            continue;
        }
        // A value of -1 means no pin seen yet. A strictly closer pin clears the flag again, so
        // only a tie at the smallest distance counts as ambiguous.
        qint64 best = -1;
        QPoint nearest;
        bool ambiguous = false;
        for (const QPoint& q : pins) {
            // Widened before multiplying, because a difference of 100000 squares to 10^10, more
            // than an int holds.
            const qint64 d =
                qint64(p.x() - q.x()) * (p.x() - q.x()) + qint64(p.y() - q.y()) * (p.y() - q.y());
            if (best < 0 || d < best) {
                best = d;
                nearest = q;
                ambiguous = false;
            } else if (d == best) {
                ambiguous = true;
            }
        }
        // A squared distance of 8 is two pixels off on both axes. Otherwise the point stays only
        // as a corner: the product of the vectors to its two neighbours is -1 on a straight run of
        // pixels, 0 at a right angle and positive at a sharper one, and a negative value drops the
        // point.
        if (best >= 0 && best <= 8 && !ambiguous) {
            AppendPlain(result, nearest);
        } else if ((next.x() - p.x()) * (prev.x() - p.x()) + (next.y() - p.y()) * (prev.y() - p.y()) >= 0 &&
                   (result.isEmpty() || result.last() != p)) {
            result.append(p);
            keys.append(p);
        }
        const Helper::Segment segment(p, next);
        // Picks up pins that no contour point is near. On the run from (0,0) to (10,0) the pin
        // (5,0) has squared distance 25 to either end, yet it lies on the run and becomes a point
        // of the outline. The ends are left out, as they are handled as contour points.
        for (const QPoint& s : pins)
            if (segment.Contains(s) && !segment.IsEnd(s))
                AppendPlain(result, s);
    }
    // The outline closes by itself, so a last point equal to the first would be a doubled one.
    while (!result.isEmpty() && result.last() == result.first())
        result.removeLast();
    if (result.size() >= 3) {
        // When the neighbours of a point are equal, both go and the point between them stays: X A
        // B A Y becomes X B Y. The later one is removed first so that the index of the earlier one
        // still holds. Stepping back by 2 lands on X, which has a new neighbour now.
        for (int i = result.size() - 2; i >= 1;) {
            if (result[i - 1] == result[i + 1]) {
                result.remove(i + 1);
                result.remove(i - 1);
                i -= 2;
            } else {
                i -= 1;
            }
        }
    }
    // The loop above never looks at the two ends, whose neighbours lie across the seam. Here the
    // first point is the middle one: A B C B becomes A C.
    if (result.size() >= 4 && result[1] == result.last())
        result = QPolygon({result[0]}) + result.mid(2, result.size() - 3);
    // The same with the last point in the middle; its neighbours are the first point and the last
    // but one.
    if (result.size() >= 4 && result[0] == result[result.size() - 2])
        result = result.mid(1, result.size() - 3) + QPolygon({result.last()});
    // Taking points out can bring equal ones side by side, so repeats are collapsed once more.
    QPolygon collapsed;
    for (const QPoint& q : result)
        AppendPlain(collapsed, q);
    result = collapsed;
    for (const QPoint& k : keys) {
        const int m = result.size();
        // The edge for j equal to m is the closing one, and a key on it is appended at the end.
        // The first edge that holds the key decides, and a key on one of its ends is already in
        // the outline. The size is read anew for each key, so later keys see those inserted
        // before.
        for (int j = 1; j <= m; ++j) {
            const Helper::Segment edge(result[j - 1], result[j % m]);
            if (edge.Contains(k)) {
                if (!edge.IsEnd(k))
                    result.insert(j, k);
                break;
            }
        }
    }
    // QRect counts both border pixels: x from 0 to 1 is a width of 2 and is rejected, while 0 to 2
    // just passes.
    const QRect bounds = result.boundingRect();
    if (bounds.width() < 3 || bounds.height() < 3)
        return {};
    return result;
}

TEST(ContourToOutlineTest, RandomContoursMatchThePlainSearch)
{
    // The fixed seed gives the same rounds on each run, and the round number in a failure message
    // tells which one to stop at.
    std::mt19937 random(4818);
    for (int round = 0; round < 3000; ++round) {
        // Between 4 and 23, small enough that near pins, ties and points met twice come up often.
        const int range = 4 + round % 20;
        std::uniform_int_distribution<int> coordinate(0, range);
        Contour contour;
        const int n = 3 + int(random() % 40);
        // Mostly short steps, sometimes jumps, sometimes going back on itself.
        QPoint p(coordinate(random), coordinate(random));
        for (int k = 0; k < n; ++k) {
            contour.emplace_back(p.x(), p.y());
            if (random() % 5 == 0)
                p = QPoint(coordinate(random), coordinate(random));
            else
                p += QPoint(int(random() % 3) - 1, int(random() % 3) - 1);
        }
        PinPoints pins;
        const int pinCount = int(random() % 12);
        for (int k = 0; k < pinCount; ++k) {
            if (random() % 2)
                pins.insert(QPoint(contour[random() % n].x, contour[random() % n].y));
            else
                pins.insert(QPoint(coordinate(random), coordinate(random)));
        }
        QPolygon keys, plainKeys;
        for (int k = int(random() % 16); k > 0; --k) {
            keys.append(QPoint(coordinate(random), coordinate(random)));
        }
        // Copied before either conversion runs, as both append to their list.
        plainKeys = keys;
        const QPolygon expected = PlainConversion(contour, pins, plainKeys);
        ASSERT_EQ(ContourToOutline(contour, pins, keys), expected) << round;
        ASSERT_EQ(keys, plainKeys) << round;
    }
}

TEST(ContourToOutlineTest, LargeCoordinates)
{
    // Both sizes have squares beyond a 32-bit int: 50000 gives 2.5 * 10^9. The pin at size - 2 is
    // at squared distance 8 from the far corner and replaces it, and the one at size / 2 lies on
    // the top run.
    for (const int size : {50000, 100000}) {
        const QPolygon corners({QPoint(0, 0), QPoint(size, 0), QPoint(size, size), QPoint(0, size)});
        QPolygon keys;
        const PinPoints pins{QPoint(size / 2, 0), QPoint(size - 2, size - 2)};
        EXPECT_EQ(ContourToOutline(ToContour(corners), pins, keys),
                  QPolygon({QPoint(0, 0), QPoint(size / 2, 0), QPoint(size, 0), QPoint(size - 2, size - 2),
                            QPoint(0, size)}));
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
