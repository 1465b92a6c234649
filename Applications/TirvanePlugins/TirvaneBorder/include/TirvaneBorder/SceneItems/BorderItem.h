#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

#include <EditCore/Shapes/BorderInfo.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <QGraphicsItem>
#include <QMarginsF>

#include <memory>

class QGraphicsScene;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class BorderPainter;

// The live border over the image: draws its own copy of the document's border record around the image
// rectangle with the record's painter (made for the scene's first view), and tells the scene how far the
// border reaches beyond the image. The painter is kept while the preset stays the same, so a new width
// or colour only repaints. A record whose shape has no painter draws nothing.
class TIRVANEBORDER_EXPORT BorderItem : public QGraphicsItem,
                                        public virtual ISceneItem,
                                        public virtual IShapeItem,
                                        public virtual IGraphicsItem,
                                        public virtual ITransBoundable
{
public:
    // A new item on the scene (which must have a view); the caller owns it.
    static BorderItem* Create(const DovizIded::BorderInfo& info, QGraphicsScene& scene);
    ~BorderItem() override;

    // The image rectangle becomes (0, 0, frame width, frame height).
    void SetBoundingRect(const Conf::FrameInfo& frame);
    // While the document renders, the painter draws in scene coordinates.
    void SetRenderingStarted(bool started);
    double GetGripField() const { return 0.0; }
    // The painter drawing the record; null for a shape without one.
    const BorderPainter* GetPainter() const;
    // The room the border takes outside the image rectangle; none for a border inside it.
    QMarginsF GetReach() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void Setup(const DovizIded::ShapeInfoBase& record) override;
    void Resize(double) override {}
    const DovizIded::ShapeInfoBase& Settings() const override;

    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }
    IShapeItem* ToShapeItem() override { return this; }
    const IShapeItem* ToShapeItem() const override { return this; }
    IGraphicsItem* ToGraphicsItem() override { return this; }
    const IGraphicsItem* ToGraphicsItem() const override { return this; }
    QGraphicsItem* GetGraphics() override { return this; }
    const QGraphicsItem* GetGraphics() const override { return this; }

    QColor GetPadColor() const override;
    bool IsInside() const override;
    bool HasRegion() const override { return false; }
    QRegion GetRegion() const override { return QRegion(); }
    QRectF GetTransBoundRect() const override;

private:
    BorderItem(const DovizIded::BorderInfo& info, QGraphicsScene& scene);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
