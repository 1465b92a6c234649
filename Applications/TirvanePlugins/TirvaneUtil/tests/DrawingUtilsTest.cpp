/*
 * Checks the small drawing and mapping helpers on their own, with no document or workspace behind
 * them. Most tests pass in plain values and compare the exact result, while the border test paints
 * onto a device that records strokes instead of pixels. The cursor guard and magnet tests work on
 * the application's override cursor and pointer position, which all tests in the process share.
 * They therefore rely on a known starting state, and the magnet's hold ends only while the tests
 * wait for time to pass.
 */
#include <TirvaneUtil/Utils/Drawing/BorderUtils.h>
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>
#include <TirvaneUtil/Utils/Drawing/CusrsorGuardBlank.h>
#include <TirvaneUtil/Utils/Drawing/LineStyles.h>
#include <TirvaneUtil/Utils/Drawing/UOMItems.h>
#include <TirvaneUtil/Utils/Mapping/IntToIntMapping.h>
#include <TirvaneUtil/Utils/Mapping/Magnet.h>
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>
#include <TirvaneUtil/Utils/Mapping/PointFix.h>

#include "TirvaneUtilTestEnvironment.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include <limits>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// A paint device that records the device width of every pen it is asked to stroke with.
class PenRecorder : public QPaintDevice
{
public:
    // Claims all paint features so that QPainter passes pens and transformations on as they are
    // instead of emulating them. Each stroke is then recorded as pen width times the scale in
    // force.
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            // Qt reports only the parts of the state that changed, so pen and scale are remembered
            // between calls. The horizontal scale is enough because the test scales both axes
            // alike.
            if (state.state() & (QPaintEngine::DirtyPen | QPaintEngine::DirtyTransform)) {
                m_pen = state.pen();
                m_scale = state.transform().m11();
            }
        }
        // Paths, rectangles and polygons are all recorded, so the test does not depend on which of
        // them the border is drawn with. One call adds one width, however many shapes it carries.
        void drawPath(const QPainterPath&) override { widths.push_back(m_pen.widthF() * m_scale); }
        void drawRects(const QRectF*, int) override { widths.push_back(m_pen.widthF() * m_scale); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override
        {
            widths.push_back(m_pen.widthF() * m_scale);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return QPaintEngine::User; }

        std::vector<double> widths;

    private:
        QPen m_pen;
        double m_scale = 1.0;
    };

    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<double> Widths() const { return m_engine.widths; }

protected:
    // QPainter asks the device for its measures, so they have to be plausible: 400 x 400 pixels at
    // 96 dpi and a pixel ratio of 1.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return 400;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt expects this metric as a whole number that has been multiplied by its own
                // fixed scale factor.
                return 1 * QPaintDevice::devicePixelRatioFScale();
            default:
                return 32;
        }
    }

private:
    // Mutable because paintEngine() is const but must return an engine that can be changed.
    mutable Engine m_engine;
};

TEST(BorderUtilsTest, TheBorderKeepsItsDeviceWidthAtEveryZoom)
{
    for (const double scale : {2.0, 0.5}) {
        PenRecorder device;
        QPainter painter(&device);
        painter.scale(scale, scale);
        QStyleOptionGraphicsItem option;
        option.exposedRect = QRectF(10, 10, 100, 60);
        option.rect = QRect(10, 10, 100, 60);
        BorderUtils::PaintBorder(&painter, &option, nullptr, nullptr);
        painter.end();
        const std::vector<double> widths = device.Widths();
        ASSERT_EQ(widths.size(), 2u) << scale;
        // The border is two strokes, a wide one and a narrower one after it. For 3 device pixels
        // the pen has to be 1.5 units wide at scale 2 and 6 units at scale 0.5.
        EXPECT_NEAR(widths[0], 3.0, 1e-9) << scale;
        EXPECT_NEAR(widths[1], 1.5, 1e-9) << scale;
    }
}

TEST(ColorConversionTest, EveryEightBitColourSurvivesTheRoundTrip)
{
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                // The alpha is derived from the colour, so it varies without a fourth loop over 16
                // million colours; (1, 2, 3) gets 7 + 6 + 3 = 16.
                const QColor color(r, g, b, (r * 7 + g * 3 + b) & 255);
                const QColor back = Color::toQColor(Color::fromQColor(color));
                // A plain comparison keeps the loop fast, and the first mismatch ends the test
                // instead of flooding the log.
                if (back != color)
                    FAIL() << r << " " << g << " " << b;
            }
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(Color::toQColor(Color::fromQColor(QColor(1, 2, 3, a))), QColor(1, 2, 3, a));
    const Proc::Color red = Color::fromQColor(QColor(255, 0, 0, 128));
    EXPECT_EQ(red, Proc::Color(255, 0, 0, 128));
    // The second argument takes the place of the colour's own alpha, here 9 instead of 128.
    EXPECT_EQ(Color::toQColor(red, 9), QColor(255, 0, 0, 9));
}

TEST(LineStylesTest, MapsLineStylesToPensAndPatterns)
{
    using Line = DovizIded::LineInfoBaseDetails::RenderingTypeLineBase;
    EXPECT_EQ(ConvertPenStyleToQt(Line::Solid), Qt::SolidLine);
    EXPECT_EQ(ConvertPenStyleToQt(Line::Dash), Qt::DashLine);
    EXPECT_EQ(ConvertPenStyleToQt(Line::DashDotDot), Qt::DashDotDotLine);
    EXPECT_EQ(ConvertPenStyleToQt(static_cast<LineStyle>(5)), Qt::SolidLine);
    EXPECT_TRUE(ConvertPenStyleToPattern(Line::Solid).isEmpty());
    // Dash patterns alternate stroke and gap in units of the pen width: a dash of 2.2, a gap of 2,
    // a dot of 0.1 and another gap of 2.
    EXPECT_EQ(ConvertPenStyleToPattern(Line::DashDot), (QVector<double>{2.2, 2.0, 0.1, 2.0}));
    Line line;
    line.Multiplier = 3;
    line.Width = 0.000001;
    // The product would be 0.000003, yet exactly zero is expected, so a negligible width counts as
    // no outline. 2.5 x 3 gives the 7.5 below.
    EXPECT_EQ(OutlineSize(line), 0.0);
    line.Width = 2.5;
    EXPECT_EQ(OutlineSize(line), 7.5);
    EXPECT_EQ(UOMItems::GetInfo(DovizIded::ResizeSettings::Inches).resolution, 300.0);
    EXPECT_EQ(UOMItems::GetInfo(static_cast<DovizIded::ResizeSettings::SizeUOM>(9)).resourceName, QString());
}

TEST(CursorGuardTest, ReplacesOnlyAVisibleOverrideCursor)
{
    {
        CusrsorGuardBlank guard{QCursor(Qt::CrossCursor)};
        // With no override cursor set, the guard must not introduce one.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    {
        CusrsorGuardBlank guard{QCursor(Qt::CrossCursor)};
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Changes the top entry of Qt's cursor stack without pushing another, so the single restore
    // further down empties the stack again. The final check for null would reveal a guard that
    // pushed or popped once too often.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::BlankCursor));
    {
        CusrsorGuardBlank guard{QCursor(Qt::CrossCursor)};
        // A blank cursor means the pointer is hidden on purpose, and the guard leaves it hidden.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    }
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The first four numbers go to the mapping's constructor in this order, and the flag chooses
// between GetForward and GetBackward.
struct MappingCase
{
    int a, b, c, d;
    bool forward;
    int in, out;
};

TEST(IntToIntMappingTest, MapsBothWaysWithoutDrift)
{
    // The ends of int clamp like any value outside, both ways and on a range running downwards.
    constexpr int LOW = std::numeric_limits<int>::min();
    constexpr int HIGH = std::numeric_limits<int>::max();
    // The two directions are not exact inverses when the ranges differ in length: 128 goes to 50,
    // but 50 comes back as 129. Nor is the step simply proportional, since 1 of 0..10 gives 19 and
    // not 10. A range of a single value, 5..5, still has to answer, and the extreme inputs would
    // overflow an int if the distance to the range were taken in that type.
    const MappingCase cases[] = {
        {1, 255, 1, 100, true, 128, 50},   {1, 255, 1, 100, false, 50, 129},
        {1, 255, 1, 100, true, 255, 100},  {1, 255, 1, 100, false, 1, 1},
        {0, 10, 0, 100, true, 1, 19},      {0, 10, 0, 100, true, 10, 100},
        {0, 10, 0, 100, false, 50, 5},     {100, 0, 0, 10, true, 100, 0},
        {100, 0, 0, 10, true, 0, 10},      {5, 5, 0, 10, true, 5, 10},
        {5, 5, 0, 10, false, 7, 5},        {1, 255, 1, 100, true, -40, 1},
        {1, 255, 1, 100, true, 1000, 100}, {1, 255, 1, 100, false, 101, 255},
        {1, 255, 1, 100, true, LOW, 1},    {1, 255, 1, 100, true, HIGH, 100},
        {1, 255, 1, 100, false, LOW, 1},   {1, 255, 1, 100, false, HIGH, 255},
        {100, 0, 0, 10, true, LOW, 10},    {100, 0, 0, 10, true, HIGH, 0},
        {0, 10, 0, 100, false, LOW, 0},
    };
    for (const MappingCase& c : cases) {
        const IntToIntMapping mapping(c.a, c.b, c.c, c.d);
        EXPECT_EQ(c.forward ? mapping.GetForward(c.in) : mapping.GetBackward(c.in), c.out)
            << c.a << ".." << c.b << " / " << c.c << ".." << c.d << (c.forward ? " forward " : " backward ")
            << c.in;
    }
    // Both ranges hold 21 values, so here every value must return exactly to itself.
    const IntToIntMapping same(0, 20, 30, 50);
    for (int i = 0; i <= 20; ++i) {
        EXPECT_EQ(same.GetForward(i), 30 + i);
        EXPECT_EQ(same.GetBackward(30 + i), i);
    }
}

TEST(MagnetTest, HoldsTheCursorFor400MillisecondsUntilReset)
{
    // A known position first, because Magnetize moves the pointer relative to where it stands: 100
    // + 5 gives 105.
    QCursor::setPos(100, 100);
    Magnet magnet;
    magnet.Reset();
    EXPECT_FALSE(magnet.IsMagnetizeInProcess());
    QElapsedTimer clock;
    clock.start();
    magnet.Magnetize(QPoint(5, 0));
    EXPECT_EQ(QCursor::pos(), QPoint(105, 100));
    QCursor::setPos(300, 300);
    // Asking is not a pure query: during the hold this call also puts the pointer back, which the
    // next line depends on.
    EXPECT_TRUE(magnet.IsMagnetizeInProcess());
    EXPECT_EQ(QCursor::pos(), QPoint(105, 100));
    // The limit is generous for slow machines; the test sets no upper bound on the hold and checks
    // just that it did not end early.
    ASSERT_TRUE(Testing::WaitFor([&] { return !magnet.IsMagnetizeInProcess(); }, 10000));
    // Qt timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), Magnet::HOLD_MS * 9 / 10);

    magnet.Magnetize(QPoint(0, 5));
    magnet.Reset();
    EXPECT_FALSE(magnet.IsMagnetizeInProcess());
}

TEST(MagnetTest, DestroyingAHoldingMagnetIsSafe)
{
    auto magnet = std::make_unique<Magnet>();
    magnet->Magnetize(QPoint(1, 1));
    // The magnet goes away in the middle of its hold. The test then waits until after the hold
    // would have ended, so that a timer still aimed at the destroyed object would have had its
    // chance to fire.
    magnet.reset();
    bool passed = false;
    QTimer::singleShot(Magnet::HOLD_MS + 50, [&] { passed = true; });
    EXPECT_TRUE(Testing::WaitFor([&] { return passed; }, 10000));
}

// The smallest concrete metrics class: a size of 1 x 1 and the diagonal worked out from the
// minimum size.
class SquareMetrics : public MetricsBase
{
public:
    SquareMetrics() : MetricsBase(QSizeF(1, 1)) {}
    double minDiagonal() const override { return calculateDiagonal(minSize()); }
};

TEST(MetricsTest, HasNoUpperLimit)
{
    const SquareMetrics metrics;
    EXPECT_EQ(metrics.size(), QSizeF(1, 1));
    EXPECT_EQ(metrics.maxSize().width(), std::numeric_limits<double>::max());
    // The largest finite double itself. It cannot come from the diagonal of the maximum size, as
    // that would overflow to infinity.
    EXPECT_EQ(metrics.maxDiagonal(), 1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(MetricsBase::calculateDiagonal(QSizeF(3, 4)), 5.0);
}

TEST(PointFixTest, MovesPointsRightAndBelowOneUnitOutOnlyWhenZoomedIn)
{
    const QTransform zoom = QTransform::fromScale(4, 4);
    // The point is right of the reference but above it, so x alone is corrected.
    EXPECT_EQ(GetPointPositionFix(QPointF(10, 10), zoom, QPointF(12, 8)), QPointF(1, 0));
    // 12 x 4 is 48, and the result is 51: one unit further out is 52, less one device pixel.
    EXPECT_EQ(FixMapPointHack(QPointF(10, 10), zoom, QPointF(12, 12)), QPointF(51, 51));
    const QTransform plain = QTransform::fromScale(1, 1);
    EXPECT_EQ(GetPointPositionFix(QPointF(10, 10), plain, QPointF(12, 12)), QPointF(0, 0));
    EXPECT_EQ(FixMapPointHack(QPointF(10, 10), plain, QPointF(12, 12)), plain.map(QPointF(12, 12)));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
