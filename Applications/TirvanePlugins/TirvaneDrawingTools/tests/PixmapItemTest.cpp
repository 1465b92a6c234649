// The pixmap item (when it paints a resampled copy, of which size, and how long it keeps it), its
// outline provider and the answer whether a transformed pixmap lies inside the scene.
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/ITransformProvider.h>
#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>
#include <TirvaneDrawingTools/SceneItems/ShapeProvider.h>
#include <TirvaneDrawingTools/SceneItems/TransBoundable.h>

#include <QBitmap>
#include <QPainter>

#include <cmath>
#include <functional>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;

QPixmap Solid(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(200, 80, 20));
    return pixmap;
}

// A pixmap item shown alone on a scene.
struct PixmapStage : ViewStage
{
    PixmapStage(const QPixmap& pixmap, double scale, const QSize& viewport = QSize(800, 600))
        : ViewStage(QRectF(0, 0, pixmap.width(), pixmap.height()), scale, viewport),
          item(new PixmapItem(nullptr, pixmap))
    {
        StartRuntime();
        scene.addItem(item);
    }
    // Paints, then waits for a copy the paint has made on the item's thread.
    void Paint()
    {
        view.viewport()->grab();
        ASSERT_TRUE(WaitFor([&] { return !item->IsResamplePending(); }));
    }

    PixmapItem* item;
};

TEST(PixmapItemTest, ResamplesOnlyWhereThePainterWouldScale)
{
    StartRuntime();
    struct Case
    {
        const char* name;
        QSize pixmap;
        double scale;
        QSize resampled;  // empty: the plain paint
    } const cases[] = {
        {"narrow at 50 %", QSize(9, 500), 0.5, QSize()},
        {"10 x 10 at 50 %", QSize(10, 10), 0.5, QSize(5, 5)},
        {"scale within the tolerance", QSize(400, 300), 1.000005, QSize()},
        {"scale beyond the tolerance", QSize(400, 300), 1.00002, QSize(400, 300)},
        {"magnified beyond the viewport", QSize(2000, 2000), 2.0, QSize()},
        {"reduced", QSize(2000, 2000), 0.5, QSize(1000, 1000)},
        {"magnified inside the viewport", QSize(100, 50), 3.0, QSize(300, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixmapStage stage(Solid(c.pixmap.width(), c.pixmap.height()), c.scale);
        stage.Paint();
        if (c.resampled.isEmpty()) {
            EXPECT_EQ(stage.item->GetResampleCount(), 0);
        } else {
            EXPECT_EQ(stage.item->GetResampleCount(), 1);
            EXPECT_EQ(stage.item->GetCache().size(), c.resampled);
        }
    }
}

TEST(PixmapItemTest, KeepsItsCopyUntilTheSizeOrThePixmapChanges)
{
    PixmapStage stage(Solid(2000, 2000), 0.5);
    stage.Paint();
    stage.Paint();
    EXPECT_EQ(stage.item->GetResampleCount(), 1);
    stage.view.setTransform(QTransform::fromScale(0.25, 0.25));
    stage.Paint();
    EXPECT_EQ(stage.item->GetResampleCount(), 2);
    EXPECT_EQ(stage.item->GetCache().size(), QSize(500, 500));
    stage.item->SetPixmap(Solid(2000, 2000));
    stage.Paint();
    EXPECT_EQ(stage.item->GetResampleCount(), 3);
    stage.item->SetFastPaint(true);
    stage.view.setTransform(QTransform::fromScale(0.3, 0.3));
    stage.Paint();
    EXPECT_EQ(stage.item->GetResampleCount(), 3);
}

// The view's reduced copy of a large pixmap (a collage cell's photo) is made on the item's thread: a new
// pixmap or a new zoom level draws the copy drawn before, stretched (at first the pixmap scaled by the
// painter), until the new copy is there. A render of the scene elsewhere gets the copy at once.
TEST(PixmapItemTest, TheViewsCopyOfALargePixmapIsMadeOnTheItemsThread)
{
    const QColor orange(200, 80, 20), blue(20, 60, 200);
    PixmapStage stage(Solid(6000, 4000), 0.1, QSize(800, 600));
    const QPoint centre = stage.view.mapFromScene(QPointF(3000, 2000));
    const auto paint = [&] { return stage.view.viewport()->grab().toImage(); };
    struct Step
    {
        const char* name;
        std::function<void()> change;
        QColor during;
        QColor after;
        QSize copy;
    } const steps[] = {
        {"the first paint", [] {}, orange, orange, QSize(600, 400)},
        {"a new zoom level", [&] { stage.view.setTransform(QTransform::fromScale(0.05, 0.05)); }, orange,
         orange, QSize(300, 200)},
        {"a new pixmap",
         [&] {
             QPixmap other(6000, 4000);
             other.fill(blue);
             stage.item->SetPixmap(other);
         },
         orange, blue, QSize(300, 200)},
    };
    int resamples = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QImage during = paint();
        EXPECT_TRUE(stage.item->IsResamplePending()) << "the paint did not wait for the copy";
        EXPECT_EQ(stage.item->GetResampleCount(), ++resamples);
        EXPECT_EQ(during.pixelColor(centre), step.during);
        ASSERT_TRUE(WaitFor([&] { return !stage.item->IsResamplePending(); }));
        EXPECT_EQ(stage.item->GetCache().size(), step.copy);
        EXPECT_EQ(paint().pixelColor(centre), step.after);
        EXPECT_EQ(stage.item->GetResampleCount(), resamples) << "one copy for the change";
    }

    QPixmap green(6000, 4000);
    green.fill(Qt::green);
    stage.item->SetPixmap(green);
    QImage rendered(300, 200, QImage::Format_ARGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        stage.scene.render(&painter, QRectF(0, 0, 300, 200), QRectF(0, 0, 6000, 4000));
    }
    EXPECT_EQ(rendered.pixelColor(150, 100), QColor(Qt::green)) << "a render elsewhere is made at once";
    EXPECT_FALSE(stage.item->IsResamplePending());
}

TEST(PixmapItemTest, ReadsTheScalesOfTurnedTransforms)
{
    struct Case
    {
        double angle;
        double sx, sy;
    } const cases[] = {{0, 0.5, 0.25}, {90, 0.5, 0.25}, {30, 2, 3}, {-120, 0.5, 0.5}, {180, 1.5, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        QTransform transform;
        transform.rotate(c.angle);
        transform.scale(c.sx, c.sy);
        double sx = 0;
        double sy = 0;
        PixmapItem::ScalesOf(transform, sx, sy);
        EXPECT_NEAR(std::abs(sx), c.sx, 1e-9);
        EXPECT_NEAR(std::abs(sy), c.sy, 1e-9);
    }
    // A view turned by 90 degrees at 50 %: the resampled copy has the reduced size.
    PixmapStage stage(Solid(400, 200), 0.5);
    stage.view.rotate(90);
    stage.Paint();
    EXPECT_EQ(stage.item->GetCache().size(), QSize(200, 100));
}

class PlainShapeProvider : public ShapeProvider
{
public:
    using ShapeProvider::ShapeProvider;
    QRectF GetItemBoundingRect() const override { return m_item->GetTransformedBoundingRect(); }
};

TEST(ShapeProviderTest, ExactOutlineForRectanglesApproximationForLargeMaskedPictures)
{
    StartRuntime();
    PixmapItem rectangular(nullptr, Solid(5000, 5000));
    PlainShapeProvider plain(&rectangular);
    EXPECT_TRUE(plain.PixmapIsRectangular());
    plain.SetTransform(QTransform::fromScale(0.5, 0.5));
    EXPECT_EQ(plain.GetShape().boundingRect(), QRectF(0, 0, 2500, 2500));
    EXPECT_LE(plain.GetShape().elementCount(), 5);
    EXPECT_EQ(plain.GetItemRect(), QRectF(0, 0, 5000, 5000));

    // A disc on a transparent square: its outline is traced from a 300 x 300 copy.
    QImage disc(5000, 5000, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setBrush(Qt::red);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(1000, 1000, 3000, 3000));
    }
    PixmapItem masked(nullptr, QPixmap::fromImage(disc));
    PlainShapeProvider traced(&masked);
    EXPECT_FALSE(traced.PixmapIsRectangular());
    traced.Setup();
    const QRectF bounds = traced.GetShape().boundingRect();
    // The approximation is scaled back to the pixmap's size; a path traced at full size would follow
    // the disc (3000 wide).
    EXPECT_NEAR(bounds.width(), 5000, 1);
    EXPECT_NEAR(bounds.height(), 5000, 1);
    EXPECT_EQ(masked.shapeMode(), QGraphicsPixmapItem::MaskShape);
}

// A provider over a pixmap item's outline at a position and angle.
class PlacedPixmap : public ITransformProvider
{
public:
    PlacedPixmap(QGraphicsScene* scene, const QPixmap& pixmap)
        : m_item(nullptr, pixmap), m_shape(&m_item), m_scene(scene)
    {
        m_shape.Setup();
    }
    IShapeProvider* GetShapeProvider() const override { return const_cast<PlainShapeProvider*>(&m_shape); }
    QGraphicsScene* GetScene() const override { return m_scene; }
    QPointF GetPosition() const override
    {
        ++positionReads;
        return position;
    }
    DovizIded::ScaleType GetScale() const override { return DovizIded::ScaleType(); }
    double GetRotation() const override { return rotation; }

    QPointF position;
    double rotation = 0;
    mutable int positionReads = 0;

private:
    PixmapItem m_item;
    PlainShapeProvider m_shape;
    QGraphicsScene* m_scene;
};

TEST(TransBoundableTest, ComputesOnceUntilUpdateAndReportsWhatSticksOut)
{
    StartRuntime();
    QGraphicsScene scene(0, 0, 100, 100);
    PlacedPixmap placed(&scene, Solid(40, 20));
    TransBoundable bounds(&placed);
    placed.position = QPointF(10, 10);
    EXPECT_TRUE(bounds.IsInside());
    EXPECT_TRUE(bounds.IsInside());
    EXPECT_EQ(placed.positionReads, 1);
    EXPECT_FALSE(bounds.HasRegion());
    EXPECT_TRUE(bounds.GetRegion().isEmpty());
    EXPECT_EQ(bounds.GetTransBoundRect(), QRectF(10, 10, 40, 20));
    EXPECT_EQ(bounds.GetPadColor(), QColor(Qt::transparent));

    // Moved partly out: the old answer stands until Update.
    placed.position = QPointF(80, 90);
    EXPECT_TRUE(bounds.IsInside());
    bounds.Update();
    EXPECT_FALSE(bounds.IsInside());
    EXPECT_TRUE(bounds.HasRegion());
    EXPECT_FALSE(bounds.GetRegion().isEmpty());
    EXPECT_EQ(bounds.GetTransBoundRect(), QRectF(80, 90, 40, 20));

    // Turned by 90 degrees about its centre at the middle of the scene: 20 x 40, inside.
    placed.position = QPointF(30, 30);
    placed.rotation = 90;
    bounds.Update();
    EXPECT_TRUE(bounds.IsInside());
    EXPECT_NEAR(bounds.GetTransBoundRect().width(), 20, 1e-6);
    EXPECT_NEAR(bounds.GetTransBoundRect().height(), 40, 1e-6);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
