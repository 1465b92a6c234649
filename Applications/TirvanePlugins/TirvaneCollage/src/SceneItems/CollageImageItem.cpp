/*
 * Draws one picture of a collage inside its cell. The rectangle and the settings are asked from
 * the placement helper on each call and not kept here, so the helper must be non-null and live as
 * long as the item is painted or queried. Setup ignores its argument and only tells Qt that the
 * bounds are about to change.
 */
#include <TirvaneCollage/Image/ICollageImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageImageItem.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

CollageImageItem* CollageImageItem::Create(ICollageImageHelper* placement, unsigned long cellIndex,
                                           ISceneItem* cell)
{
    return new CollageImageItem(placement, cellIndex, cell);
}

CollageImageItem::CollageImageItem(ICollageImageHelper* placement, unsigned long cellIndex, ISceneItem* cell)
    : PixmapItem(cell, QPixmap()), placement(placement), cellIndex(cellIndex)
{
}

CollageImageItem::~CollageImageItem() = default;

QRectF CollageImageItem::boundingRect() const
{
    return placement->GetImageRect();
}

void CollageImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QRectF rect = placement->GetImageRect();
    // A 300 by 200 pixmap in a 300 by 200 rectangle, or a null one, is left to the base class. A
    // 150 by 100 pixmap takes the path below and is stretched over the whole rectangle, whatever
    // its proportions.
    if (pixmap().isNull() || QSizeF(pixmap().size()) == rect.size()) {
        PixmapItem::paint(painter, option, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(rect, pixmap(), QRectF(pixmap().rect()));
    painter->restore();
}

void CollageImageItem::Setup(const DovizIded::ShapeInfoBase&)
{
    prepareGeometryChange();
}

const DovizIded::ShapeInfoBase& CollageImageItem::Settings() const
{
    return placement->GetImageSettings();
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
