#pragma once

#include <TirvaneDrawingTools/SceneItems/IShapeProvider.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class PixmapItem;

// Computes and keeps the outline of a pixmap item (its opaque area through the item's transform). Exact
// for rectangular pixmaps and pictures up to 4000000 pixels whose simplified outline has at most 1000
// elements; otherwise approximated from a copy scaled into 300 x 300. The item's bounding rectangle is
// the subclass's.
class TIRVANEDRAWINGTOOLS_EXPORT ShapeProvider : public virtual IShapeProvider
{
public:
    explicit ShapeProvider(PixmapItem* item);

    QPainterPath GetShape() const override;
    QRectF GetItemRect() const override;
    RectAdjustment GetRectAdjustment() const override;
    void SetTransform(const QTransform& transform) override;
    bool PixmapIsRectangular() const override;
    void Setup() override;

protected:
    PixmapItem* m_item;

private:
    QPainterPath m_shape;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
