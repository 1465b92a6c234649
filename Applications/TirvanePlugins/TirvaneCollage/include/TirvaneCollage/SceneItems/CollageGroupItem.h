#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

class QGraphicsScene;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class CollageItem;
class ICollageHelper;

// The scene group of a collage record: one collage item that draws the canvas. It lies at the scene's
// origin and is never moved, selected, resized, turned or closed; it shows no menu and no border. The
// cells are groups of their own over it.
class TIRVANECOLLAGE_EXPORT CollageGroupItem : public TirvaneDrawingTools::ShapeGroupBase
{
    Q_OBJECT

public:
    // A group without a parent item for the first view of the scene; the scene owns it once added.
    static CollageGroupItem* Create(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes,
                                    ICollageHelper* helper);
    CollageGroupItem(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes, ICollageHelper* helper,
                     QGraphicsItem* parent);
    ~CollageGroupItem() override;

    void SetEnabled(bool on) override;
    void SetViewScale(double scale) override;
    void SetRenderingStarted(bool started) override;
    void UpdateShapeGroup() override;
    bool IsSelected() const override { return false; }
    void SetChildrenPosition() override;
    void SetPosition(const Conf::FrameInfo& frame) override;
    const DovizIded::ShapeInfoBase& GetSettings() const override;
    DovizIded::ShapeInfoBase& GetSettings() override;
    // Shows or hides the group by the record's saved flag.
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    void SetOpacity(int opacity) override;
    void SetRotation(int) override {}
    void Close() override {}
    // Refused: std::runtime_error "Not implemented".
    const IMetrics& GetMetrics() const override;
    void Rotate(double delta) override;
    void Resize(double delta, const QPointF& anchor) override;
    void Resize(const QSizeF& delta, const QPointF& gripPoint) override;

    CollageItem* GetCollageItem() const { return item; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    // Presses go through: the canvas is never dragged.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    bool NeedBorder() const override { return false; }

private:
    CollageItem* item = nullptr;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
