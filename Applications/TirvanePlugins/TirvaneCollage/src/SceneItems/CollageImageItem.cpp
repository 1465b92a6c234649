#include <TirvaneCollage/Image/ICollageImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageImageItem.h>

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
