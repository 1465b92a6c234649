// The border painters on small pictures: metrics, margins, bands and notches in pixels, the registry.
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

using namespace DovizIded::BorderInfoDetails;

// Paints borders into images and reads single pixels back, next to direct checks of the painters'
// measures. Border makes a record with a red main colour and a blue outline colour, so a pixel
// tells which band it belongs to. Painted asks the painter for its margins, grows the canvas by
// them and paints with the picture moved inwards. Pixel positions in the tests therefore count
// from the canvas corner and not from the picture's. The last test reads the factory in which the
// painters are registered by shape.
const QColor RED(255, 0, 0);
const QColor BLUE(0, 0, 255);

// Width and extra are tenths of the picture's side: 0.3 on a 600 high picture is 18 pixels. Radius
// counts in halves of it, so 1.0 gives 300.
DovizIded::BorderInfo Border(BorderShapeType shape, double width, double extra = 0.0, double radius = 0.0)
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    auto& settings = info.RenderingSettings();
    settings.BorderShape = shape;
    settings.Width = width;
    settings.WidthExtra = extra;
    settings.Radius = radius;
    settings.Color = Proc::Color(255, 0, 0, 255);
    settings.OutlineColor = Proc::Color(0, 0, 255, 255);
    return info;
}

// The border of info painted for a picture of the size on a transparent canvas grown by the margins.
QImage Painted(const DovizIded::BorderInfo& info, const QSize& size, const QGraphicsView* view = nullptr)
{
    const std::unique_ptr<BorderPainter> painter = BorderPainter::Create(view, info);
    const QRectF picture(0, 0, size.width(), size.height());
    const Proc::CropInfoF m = painter->GetTransBounds(picture);
    // The casts cut off fractions, which costs no pixels because the margins arrive as whole
    // numbers, such as 134 for a computed 133.6.
    QImage image(static_cast<int>(size.width() + m.left + m.right),
                 static_cast<int>(size.height() + m.top + m.bottom), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the tests take alpha 0 to mean that nothing was
    // painted there.
    image.fill(Qt::transparent);
    QPainter target(&image);
    // The border lies at negative coordinates around a picture at the origin; moving the picture
    // by the left and top margins brings all of it onto the canvas.
    painter->Paint(target, picture.translated(m.left, m.top));
    return image;
}

TEST(BorderPainterTest, MeasuresWidthsAndRadiiOfThePictureRectangle)
{
    const QRectF picture(0, 0, 1000, 600);
    const DovizIded::BorderInfo thin = Border(BorderSimple, 0.3, 0.0, 1.0);
    const auto painter = BorderPainter::Create(nullptr, thin);
    EXPECT_DOUBLE_EQ(painter->Width(picture), 18.0);
    EXPECT_DOUBLE_EQ(painter->Radius(picture), 300.0);
    const DovizIded::BorderInfo wider = Border(BorderSimple, 0.31);
    // 0.31 gives 18.6, which is rounded up to 19 so that the band covers whole pixels.
    EXPECT_DOUBLE_EQ(BorderPainter::Create(nullptr, wider)->Width(picture), 19.0);
    EXPECT_DOUBLE_EQ(BorderPainter::Create(nullptr, wider)->Radius(picture), 0.0);
}

// Shapes that draw inside the picture ask for no margins. BorderDouble adds its two widths, 18 +
// 12 = 30, and Polaroid puts the extra share of the height only below: 600 x 0.2 + 12 = 132. The
// other outside shapes ignore the extra width.
TEST(BorderPainterTest, NeedsTheRoomOfItsShapeOutsideThePicture)
{
    const struct
    {
        BorderShapeType shape;
        double width, extra;
        QSize size;
        double left, right, top, bottom;
    } cases[] = {
        {Border2D, 0.3, 0.2, {1000, 600}, 0, 0, 0, 0},
        {Rect, 0.3, 0.2, {1000, 600}, 0, 0, 0, 0},
        {RectDouble, 0.3, 0.2, {1000, 600}, 0, 0, 0, 0},
        {RectDoubleCrossed, 0.3, 0.2, {1000, 600}, 0, 0, 0, 0},
        {BorderSimple, 0.3, 0.2, {1000, 600}, 18, 18, 18, 18},
        {Corner, 0.3, 0.2, {1000, 600}, 18, 18, 18, 18},
        {PostageStamp, 0.3, 0.2, {1000, 600}, 18, 18, 18, 18},
        {BorderDouble, 0.3, 0.2, {1000, 600}, 30, 30, 30, 30},
        {Polaroid, 0.2, 0.2, {1000, 600}, 12, 12, 12, 132},
        // A fractional bottom (603 x 0.2 + 13 = 133.6) is rounded up to whole pixels.
        {Polaroid, 0.2, 0.2, {800, 603}, 13, 13, 13, 134},
    };
    for (const auto& c : cases) {
        const DovizIded::BorderInfo info = Border(c.shape, c.width, c.extra);
        const auto painter = BorderPainter::Create(nullptr, info);
        const Proc::CropInfoF m = painter->GetTransBounds(QRectF(QPointF(0, 0), c.size));
        EXPECT_DOUBLE_EQ(m.left, c.left) << GetBorderShapeName(c.shape);
        EXPECT_DOUBLE_EQ(m.right, c.right) << GetBorderShapeName(c.shape);
        EXPECT_DOUBLE_EQ(m.top, c.top) << GetBorderShapeName(c.shape);
        EXPECT_DOUBLE_EQ(m.bottom, c.bottom) << GetBorderShapeName(c.shape);
        // IsInside has to agree with the margins, as the two answer the same question for
        // different callers.
        EXPECT_EQ(painter->IsInside(), c.left == 0) << GetBorderShapeName(c.shape);
    }
}

TEST(BorderPainterTest, PaintsTheBandsOfTheirShapes)
{
    // Two bands: 18 outer in Color, 12 inner in OutlineColor, the picture left clear.
    const QImage twoBands = Painted(Border(BorderDouble, 0.3, 0.2), QSize(1000, 600));
    // 1000 and 600 grown by 30 on both sides. Red then covers columns 0 to 17 and blue 18 to 29,
    // and the picture starts at 30; the samples keep clear of these borders.
    ASSERT_EQ(twoBands.size(), QSize(1060, 660));
    for (const int x : {1, 9, 16})
        EXPECT_EQ(twoBands.pixelColor(x, 300), RED) << x;
    for (const int x : {19, 24, 28})
        EXPECT_EQ(twoBands.pixelColor(x, 300), BLUE) << x;
    EXPECT_EQ(twoBands.pixelColor(31, 300).alpha(), 0);
    // The picture ends at row 630, the blue band at 642, so row 645 is in the outer band at the
    // bottom.
    EXPECT_EQ(twoBands.pixelColor(530, 645), RED);

    // Square inner corners without rounding; a rounded band fills the picture's corner.
    const QImage square = Painted(Border(BorderSimple, 0.3), QSize(1000, 600));
    // The picture begins at 18, so (20, 20) is inside it and (17, 17) is the last pixel of the
    // band's corner.
    EXPECT_EQ(square.pixelColor(20, 20).alpha(), 0);
    EXPECT_EQ(square.pixelColor(17, 17), RED);
    const QImage rounded = Painted(Border(BorderSimple, 0.3, 0.0, 1.0), QSize(1000, 600));
    EXPECT_EQ(rounded.pixelColor(20, 20), RED);

    // A deep bottom strip.
    const QImage polaroid = Painted(Border(Polaroid, 0.2, 0.2), QSize(1000, 600));
    // 12 left and right make 1024; 12 above and 132 below make 744. The picture takes rows 12 to
    // 611, which puts row 700 in the strip and row 600 still in the picture.
    ASSERT_EQ(polaroid.size(), QSize(1024, 744));
    EXPECT_EQ(polaroid.pixelColor(500, 700), RED);
    EXPECT_EQ(polaroid.pixelColor(500, 600).alpha(), 0);

    // Bars across the top and the bottom, inside the picture.
    const QImage bars = Painted(Border(Border2D, 0.3), QSize(1000, 600));
    ASSERT_EQ(bars.size(), QSize(1000, 600));
    // Both rows lie within 18 pixels of their edge, while column 5 at mid-height is clear because
    // this shape has no side bars.
    EXPECT_EQ(bars.pixelColor(500, 9), RED);
    EXPECT_EQ(bars.pixelColor(500, 590), RED);
    EXPECT_EQ(bars.pixelColor(5, 300).alpha(), 0);
}

TEST(BorderPainterTest, PerforatesThePostageStampsEdgeSymmetrically)
{
    // 100 wide with W = 10: the top edge 120 long, notches over teeth 1.5-2.5, 3.5-4.5, ... 9.5-10.5.
    const QImage stamp = Painted(Border(PostageStamp, 1.0), QSize(100, 100));
    ASSERT_EQ(stamp.size(), QSize(120, 120));
    // With teeth of 10 pixels the notches cover 15 to 25, 35 to 45 and so on up to 95 to 105, so
    // these are their middles. The last one, at 100, mirrors the first at 20 on the 120 long edge.
    for (const int x : {20, 40, 60, 80, 100})
        EXPECT_EQ(stamp.pixelColor(x, 1).alpha(), 0) << x;
    for (const int x : {8, 30, 50, 70, 90, 111})
        EXPECT_EQ(stamp.pixelColor(x, 1), RED) << x;
    // The notches bite about two thirds of a tooth into the band, the same on every edge.
    EXPECT_EQ(stamp.pixelColor(20, 8), RED);
    // The same notch positions on the left, right and bottom edges, sampled one pixel in from
    // each.
    EXPECT_EQ(stamp.pixelColor(1, 20).alpha(), 0);
    EXPECT_EQ(stamp.pixelColor(118, 100).alpha(), 0);
    EXPECT_EQ(stamp.pixelColor(100, 118).alpha(), 0);

    // Zero width means no margins and no band: the canvas keeps the picture's size and stays
    // transparent throughout.
    const QImage none = Painted(Border(PostageStamp, 0.0), QSize(100, 100));
    EXPECT_EQ(none, [] {
        QImage empty(100, 100, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }());
}

TEST(BorderPainterTest, DrawsOutlinesAlikeWithAndWithoutAView)
{
    QGraphicsScene scene(0, 0, 200, 150);
    QGraphicsView view(&scene);
    view.resize(300, 250);
    // A scale other than 1 would show in the result if the outline's thickness were taken from the
    // view.
    view.scale(2.0, 2.0);
    for (const BorderShapeType shape : {Rect, RectDouble, RectDoubleCrossed}) {
        const DovizIded::BorderInfo info = Border(shape, 1.0, 0.0, 0.3);
        const QImage plain = Painted(info, QSize(200, 150));
        EXPECT_EQ(Painted(info, QSize(200, 150), &view), plain) << GetBorderShapeName(shape);
        // Outlines drawn inside the picture report no need for a fix even with a view, whereas the
        // outside border at the end does.
        EXPECT_FALSE(BorderPainter::Create(&view, info)->NeedFix());
        // The width of 1.0 on a 150 high picture is 15 pixels, which puts column 15 on the
        // outline. Only a good part of full alpha is asked for, since an edge may cover the pixel
        // partly.
        EXPECT_GT(plain.pixelColor(15, 75).alpha(), 100) << GetBorderShapeName(shape);
        EXPECT_EQ(plain.pixelColor(100, 75).alpha(), 0) << GetBorderShapeName(shape);
    }
    EXPECT_TRUE(BorderPainter::Create(&view, Border(BorderSimple, 0.3))->NeedFix());
}

TEST(BorderPainterTest, RegistersEachShapeOnceAndRefusesAShapeWithoutAPainter)
{
    // A multiset keeps duplicates, so a shape registered twice would appear twice and fail the
    // comparison, which a set would hide.
    std::multiset<int> shapes;
    // The library's own shapes (tests may register painters of their own beyond them).
    for (const auto& entry : BorderPainter::FactoryInstance())
        if (entry.first <= RectDoubleCrossed)
            shapes.insert(entry.first);
    EXPECT_EQ(shapes, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // 9 is the first value past the registered ones; Create reports it by an exception and not by
    // a null pointer.
    const DovizIded::BorderInfo unknown = Border(static_cast<BorderShapeType>(9), 0.3);
    EXPECT_THROW(BorderPainter::Create(nullptr, unknown), DovizIded::DovizIdedException);
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
