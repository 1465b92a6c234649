#pragma once

#include <TirvaneDrawingTools/SceneItems/ITransformProvider.h>
#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Shapes/ScaleType.h>

#include <QAction>
#include <QPointer>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class IShapeProvider;

// The shape group that shows one pixmap over the picture (a pasted image, the cut-out object): it moves,
// turns with its rotate grip and scales with its corner and side grips. Every change is written into the
// edited shape record (centre, angle) and its scale record, and a finished gesture hands the record to the
// editing core. Its menu offers "Reset size" instead of the stacking entries.
//
// Subclasses give the pixmap item's outline provider and the two records right after construction
// (SetShapeProvider, SetInfoBase, SetInfoScale), and the group's Setup and GetSettings.
class TIRVANEDRAWINGTOOLS_EXPORT PixmapGroupItemBase : public ShapeGroupBase,
                                                       public virtual ITransformProvider
{
    Q_OBJECT

public:
    // Groups larger than this on a side may shrink but not grow.
    static constexpr double MaximumSide = 8192.0;

    PixmapGroupItemBase(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer, QGraphicsItem* parent);
    ~PixmapGroupItemBase() override;

    void SetShapeProvider(IShapeProvider* provider);
    void SetInfoBase(DovizIded::ShapeInfoBase* info);
    void SetInfoScale(DovizIded::ScaleType* scale);

    // Called after every scale change.
    virtual void ScaleChanged() {}
    // The scale that gives the pixmap the target size.
    virtual DovizIded::ScaleType ComputeScale(const QSizeF& target) const;
    // Called after moves, turns and scale changes.
    virtual void TransBoundableUpdate() {}

    // ITransformProvider
    IShapeProvider* GetShapeProvider() const override;
    QGraphicsScene* GetScene() const override;
    QPointF GetPosition() const override;
    DovizIded::ScaleType GetScale() const override;
    double GetRotation() const override;

    QRectF boundingRect() const override;

    // Scales the pixmap, places the group again for the current frame and enables "Reset size" unless
    // the scale is 1:1.
    void SetScaleImpl(const DovizIded::ScaleType& scale);
    // Back to 1:1, committed.
    void ResetSize();
    // Places the grips and turns the group to the record's angle.
    void RepositionAndRotate();
    QAction* ResetSizeAction() const { return resetSizeAction.data(); }

    // IShapeGroup and IResizeRotatable
    void SetEnabled(bool on) override;
    void Move(int dx, int dy) override;
    void SetRotation(int degrees) override;
    void SetOpacity(int) override {}
    void Close() override;
    const IMetrics& GetMetrics() const override;
    QPointF GetRotationPoint(ResizerRotaterType type, const QPointF& placement) const override;
    void Rotate(double delta) override;
    void Resize(double delta, const QPointF& anchor) override;
    void Resize(const QSizeF& delta, const QPointF& gripPoint) override;
    std::pair<double, double> GetDirectionToOriginalSize() const override;
    std::pair<double, double> GetDirectionToOriginalAspect() const override;

    using ShapeGroupBase::SetPosition;
    void SetPosition(const Conf::FrameInfo& frame) override;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    class Metrics;

    QSizeF SceneSize() const;
    void PlaceChildren();

    std::unique_ptr<Metrics> metrics;
    IShapeProvider* shapeProvider = nullptr;
    DovizIded::ShapeInfoBase* infoBase = nullptr;
    DovizIded::ScaleType* infoScale = nullptr;
    QPointer<QAction> resetSizeAction;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
