// The border item on a scene with a view: its painter, its bounds and what it tells the scene.
#include <TirvaneBorder/Painters/BorderPainter.h>
#include <TirvaneBorder/SceneItems/BorderItem.h>

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

using namespace DovizIded::BorderInfoDetails;

// Builds the border records from which BorderItem is made and set up, then checks the item against
// a picture of 1000 by 600. The item gets its painter from the record's shape, and its bounds
// combine the picture's rectangle with the room that painter needs outside it. A second Setup
// either keeps the painter or replaces it, and a shape without a painter leaves the item in place
// but drawing nothing.
DovizIded::BorderInfo Border(BorderShapeType shape, double width)
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    info.name = GetBorderShapeName(shape);
    info.RenderingSettings().BorderShape = shape;
    info.RenderingSettings().Width = width;
    return info;
}

Conf::FrameInfo Frame(std::uint32_t width, std::uint32_t height)
{
    Conf::FrameInfo frame;
    frame.width = width;
    frame.height = height;
    return frame;
}

class BorderItemTest : public ::testing::Test
{
protected:
    // The pointer owns the item although it is on the scene. A QGraphicsItem leaves its scene when
    // destroyed, so the item has to go before the scene, which deletes whatever is still on it.
    std::unique_ptr<BorderItem> Make(const DovizIded::BorderInfo& info)
    {
        std::unique_ptr<BorderItem> item(BorderItem::Create(info, scene));
        item->SetBoundingRect(Frame(1000, 600));
        return item;
    }

    QGraphicsScene scene;
    // Declared after the scene and therefore destroyed before it.
    QGraphicsView view{&scene};
};

TEST_F(BorderItemTest, KeepsItsPainterForTheSamePresetAndMakesANewOneForAnother)
{
    const auto item = Make(Border(BorderSimple, 0.3));
    EXPECT_EQ(item->scene(), &scene);
    const BorderPainter* first = item->GetPainter();
    // Marks the first painter, so that a replacement can later be told from it by its state.
    item->SetRenderingStarted(true);
    EXPECT_TRUE(first->IsRenderingStarted());

    DovizIded::BorderInfo wider = Border(BorderSimple, 0.5);
    wider.RenderingSettings().Color = Proc::Color(1, 2, 3, 255);
    item->Setup(wider);
    EXPECT_EQ(item->GetPainter(), first);
    // 0.5 of a tenth of the 600 side is 30 pixels on each edge, so the size becomes 1000 + 60 by
    // 600 + 60: the kept painter already works with the new width.
    EXPECT_EQ(item->GetTransBoundRect(), QRectF(-30, -30, 1060, 660));
    EXPECT_EQ(item->Settings().ToBorderInfo().RenderingSettings().Color, Proc::Color(1, 2, 3, 255));

    item->Setup(Border(Corner, 0.3));
    EXPECT_NE(item->GetPainter(), nullptr);
    // The flag tells the painters apart, where comparing addresses would not do, since a new
    // object may be given the address of a freed one.
    EXPECT_FALSE(item->GetPainter()->IsRenderingStarted());
    EXPECT_EQ(item->boundingRect(), QRectF(-18, -18, 1036, 636));
}

TEST_F(BorderItemTest, ReachesAsFarAsItsBorderAndAddsNoRegion)
{
    const struct
    {
        BorderShapeType shape;
        QRectF bounds;
    } cases[] = {
        {Border2D, {0, 0, 1000, 600}},         {Rect, {0, 0, 1000, 600}},
        {RectDouble, {0, 0, 1000, 600}},       {RectDoubleCrossed, {0, 0, 1000, 600}},
        {BorderSimple, {-18, -18, 1036, 636}}, {PostageStamp, {-18, -18, 1036, 636}},
    };
    for (const auto& c : cases) {
        const auto item = Make(Border(c.shape, 0.3));
        EXPECT_EQ(item->GetTransBoundRect(), c.bounds) << GetBorderShapeName(c.shape);
        // Bounds that start at 0 mean that the border is drawn over the picture and needs no room
        // around it.
        EXPECT_EQ(item->IsInside(), c.bounds.x() == 0) << GetBorderShapeName(c.shape);
        EXPECT_FALSE(item->HasRegion());
        EXPECT_TRUE(item->GetRegion().isEmpty());
        EXPECT_EQ(item->GetPadColor(), QColor(Qt::transparent));
    }
    const auto item = Make(Border(Rect, 0.3));
    item->SetBoundingRect(Frame(4000, 3000));
    EXPECT_EQ(item->GetTransBoundRect(), QRectF(0, 0, 4000, 3000));
}

TEST_F(BorderItemTest, DrawsNothingForAShapeWithoutAPainter)
{
    // The value 11 lies beyond the library's shapes 0 to 8. BorderPainter::Create throws for a
    // shape it does not know, but the item must still come into being, with a null painter and the
    // bare picture as its bounds.
    const auto item = Make(Border(static_cast<BorderShapeType>(11), 0.3));
    EXPECT_EQ(item->GetPainter(), nullptr);
    EXPECT_TRUE(item->IsInside());
    EXPECT_EQ(item->GetTransBoundRect(), QRectF(0, 0, 1000, 600));
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With no painter to hand over to, the call has to return leaving the canvas as transparent as
    // it was filled.
    item->paint(&painter, nullptr, nullptr);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
