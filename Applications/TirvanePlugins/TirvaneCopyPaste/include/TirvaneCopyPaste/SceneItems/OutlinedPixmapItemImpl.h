#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/SceneItems/ShapeProvider.h>

#include <EditCore/Shapes/PixmapInfoDetails.h>

#include <QGraphicsItemGroup>
#include <QPainterPath>
#include <QPixmap>

class QGraphicsPathItem;
class QGraphicsView;

namespace Zelbor {
namespace Tirvane {

class ISceneItem;

namespace TirvaneDrawingTools {
class PixmapItem;
}  // namespace TirvaneDrawingTools

namespace TirvaneCopyPaste {

// What a pasted image shows: the pixmap (its corners rounded when it has no transparent parts) over its
// outline, which lies under the image and reaches out by half the pen. It is the group's shape provider:
// its shape is the outline's, its computed shape the image grown by half the outline's width, and its
// rectangle adjustment the drop shadow's margins.
class TIRVANECOPYPASTE_EXPORT OutlinedPixmapItemImpl : public QGraphicsItemGroup,
                                                       public TirvaneDrawingTools::ShapeProvider
{
public:
    OutlinedPixmapItemImpl(ISceneItem* owner, QGraphicsView& view);
    ~OutlinedPixmapItemImpl() override;

    QPainterPath shape() const override;
    bool PixmapIsRectangular() const override;
    QPainterPath GetShape() const override;
    TirvaneDrawingTools::RectAdjustment GetRectAdjustment() const override;
    void SetTransform(const QTransform& transform) override;
    QRectF GetItemBoundingRect() const override;

    void SetPixmap(const QPixmap& pixmap);
    void SetOutlinePen(const DovizIded::PixmapInfoDetails::RenderingType& rendering);
    void UpdateShape();
    void RoundCornersImpl();

    const QPixmap& GetSourcePixmap() const { return m_source; }
    TirvaneDrawingTools::PixmapItem* GetPixmapItem() const { return m_pixmapItem; }
    QGraphicsPathItem* GetOutlineItem() const { return m_outlineItem; }
    double GetRoundingFactor() const { return m_rounding; }
    void SetRoundingFactor(double factor) { m_rounding = factor; }
    double GetThickness() const { return m_thickness; }

private:
    // The outline's width factor k: 1 under the absolute policy, else the shorter side of size.
    static double SideFactor(const QSizeF& size);

    TirvaneDrawingTools::PixmapItem* m_pixmapItem;
    QGraphicsPathItem* m_outlineItem;
    QPixmap m_source;
    bool m_sourceRectangular = true;
    QPainterPath m_computed;
    double m_rounding = 0.0;
    double m_thickness = 0.0;
    QGraphicsView& m_view;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
