#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class ICollageImageHelper;

// The picture of a collage cell: the placement's picture, positioned by its cell so that the record's
// centre lies at the cell's centre. Its bounds are the picture's rectangle, which a picture standing in
// for one still being resized fills stretched. Its group is the cell, so
// that presses and the context menu over the picture reach the cell.
class TIRVANECOLLAGE_EXPORT CollageImageItem : public TirvaneDrawingTools::PixmapItem,
                                               public virtual IShapeItem,
                                               public virtual ITransBoundable
{
public:
    static CollageImageItem* Create(ICollageImageHelper* placement, unsigned long cellIndex,
                                    ISceneItem* cell);
    CollageImageItem(ICollageImageHelper* placement, unsigned long cellIndex, ISceneItem* cell);
    ~CollageImageItem() override;

    QRectF boundingRect() const override;
    // A picture of another size than the placement's rectangle (the former picture standing in while the
    // new one is resized) is drawn stretched over the rectangle; others as the pixmap item draws them.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    IShapeItem* ToShapeItem() override { return this; }
    const IShapeItem* ToShapeItem() const override { return this; }

    void Setup(const DovizIded::ShapeInfoBase& record) override;
    void Resize(double) override {}
    const DovizIded::ShapeInfoBase& Settings() const override;

    QColor GetPadColor() const override { return QColor(); }
    bool IsInside() const override { return true; }
    bool HasRegion() const override { return false; }
    QRegion GetRegion() const override { return QRegion(); }
    QRectF GetTransBoundRect() const override { return QRectF(); }

    unsigned long GetCellIndex() const { return cellIndex; }

private:
    ICollageImageHelper* placement;
    unsigned long cellIndex;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
