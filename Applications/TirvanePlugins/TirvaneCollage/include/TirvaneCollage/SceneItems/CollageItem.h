/*
 * Puts a collage's canvas into a graphics scene as a single item that serves the scene, shape and
 * graphics interfaces alike. The conversions return the item itself, so a holder of one interface
 * reaches the others without a cast. The drawing tool passes a helper that is its own member, so
 * the item has to leave the scene before that helper is destroyed, or a late request for its
 * bounds would read a dead layout.
 */
#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

#include <QGraphicsItem>

#include <memory>

class QGraphicsScene;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class CollagePainter;
class ICollageHelper;

// Draws a collage's canvas through the collage painter; its bounds are the layout's canvas. It takes no
// events of its own and keeps no settings: the layout holds them.
class TIRVANECOLLAGE_EXPORT CollageItem : public QGraphicsItem,
                                          public virtual ISceneItem,
                                          public virtual IShapeItem,
                                          public virtual IGraphicsItem,
                                          public virtual ITransBoundable
{
public:
    static CollageItem* Create(QGraphicsScene& scene, ICollageHelper* helper);
    CollageItem(QGraphicsScene& scene, ICollageHelper* helper);
    // Defined out of line because deleting the unique_ptr needs the complete Impl.
    ~CollageItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // ISceneItem
    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }
    IShapeItem* ToShapeItem() override { return this; }
    const IShapeItem* ToShapeItem() const override { return this; }
    IGraphicsItem* ToGraphicsItem() override { return this; }
    const IGraphicsItem* ToGraphicsItem() const override { return this; }

    // IShapeItem
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    // Ignored: the canvas takes its size from the layout's record.
    void Resize(double) override {}
    const DovizIded::ShapeInfoBase& Settings() const override;
    DovizIded::ShapeInfoBase& Settings();
    void SetOpacity(int) {}
    void SetScale(double) {}
    // The bounds follow the layout, so the scene has to hear of a new one: the drawing tool
    // updates the group both before and after it replaces the record.
    void UpdateShape();
    void SetRenderingStarted(bool started);

    // IGraphicsItem
    QGraphicsItem* GetGraphics() override { return this; }
    const QGraphicsItem* GetGraphics() const override { return this; }

    // ITransBoundable
    QColor GetPadColor() const override;
    bool IsInside() const override { return false; }
    bool HasRegion() const override { return false; }
    QRegion GetRegion() const override { return QRegion(); }
    QRectF GetTransBoundRect() const override;

    const CollagePainter& GetPainter() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
