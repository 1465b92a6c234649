/*
 * Shows the whole collage as one parentless item of the graphics scene. Bounds and settings come
 * from the helper and the drawing is done by a CollagePainter made together with the item. Since
 * the item stores no geometry, a changed shape has to be announced through Setup or UpdateShape.
 */
#include <TirvaneCollage/DrawingTool/CollagePainter.h>
#include <TirvaneCollage/Geometry/ICollageHelper.h>
#include <TirvaneCollage/SceneItems/CollageItem.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

// Gives the scene's first view, or null when it has none. The constructor asks once, so a view
// attached later is not handed to the painter.
const QGraphicsView* PainterView(const QGraphicsScene& scene)
{
    return scene.views().isEmpty() ? nullptr : scene.views().first();
}

}  // namespace

struct CollageItem::Impl
{
    // Not deleted here: it has to outlive the item, because each bounds query goes through it.
    ICollageHelper* helper;
    std::unique_ptr<CollagePainter> painter;
};

CollageItem* CollageItem::Create(QGraphicsScene& scene, ICollageHelper* helper)
{
    return new CollageItem(scene, helper);
}

CollageItem::CollageItem(QGraphicsScene& scene, ICollageHelper* helper)
    : QGraphicsItem(nullptr), impl(new Impl{helper, CollagePainter::Create(PainterView(scene), helper)})
{
}

CollageItem::~CollageItem() = default;

QRectF CollageItem::boundingRect() const
{
    return impl->helper->GetTransboundedRect();
}

void CollageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    // The painter is shared with the rest of the scene, so its saved state is put back on a throw
    // too, before the same exception travels on.
    try {
        impl->painter->Paint(*painter);
    } catch (...) {
        painter->restore();
        throw;
    }
    painter->restore();
}

void CollageItem::Setup(const DovizIded::ShapeInfoBase&)
{
    prepareGeometryChange();
}

const DovizIded::ShapeInfoBase& CollageItem::Settings() const
{
    return impl->helper->GetSettings();
}

DovizIded::ShapeInfoBase& CollageItem::Settings()
{
    return impl->helper->GetSettings();
}

void CollageItem::UpdateShape()
{
    // The bounds notice comes before the repaint request, which also covers changes that leave the
    // rectangle as it was, such as a colour.
    prepareGeometryChange();
    update();
}

void CollageItem::SetRenderingStarted(bool started)
{
    impl->painter->SetRenderingStarted(started);
}

QColor CollageItem::GetPadColor() const
{
    return CollagePainter::GetPadColor();
}

QRectF CollageItem::GetTransBoundRect() const
{
    return impl->helper->GetTransboundedRect();
}

const CollagePainter& CollageItem::GetPainter() const
{
    return *impl->painter;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
