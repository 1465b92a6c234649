#pragma once

#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The scene item of a group of shapes (kind 2048) that the user edits as one: one member item per
// member record, made by the scene-item factory and laid out around the group's centre, a grip at the
// bottom-right corner that turns the group and a close button at the top-left corner that stays upright.
// A group is never scaled.
class TIRVANEDRAWINGTOOLS_EXPORT ShapeGroupItem : public ShapeGroupBase
{
public:
    // A new group for a group record, without a parent item; the caller owns it.
    static ISceneItem* Create(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                              const DovizIded::ShapeInfo& info);

    ShapeGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes, const DovizIded::GroupInfo& info,
                   QGraphicsItem* parent);
    ~ShapeGroupItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    // Shows a new state of the group: the members' records, then the layout; a hidden group keeps what
    // it showed. Records of other kinds are ignored.
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    const DovizIded::ShapeInfoBase& GetSettings() const override;
    DovizIded::ShapeInfoBase& GetSettings() override;
    const IMetrics& GetMetrics() const override;
    void SetChildrenPosition() override;
    void SetEnabled(bool on) override;
    void SetRotation(int degrees) override;
    void Rotate(double delta) override;
    void Close() override;
    void Resize(double, const QPointF&) override {}
    void Resize(const QSizeF&, const QPointF&) override {}
    void SetOpacity(int) override {}
    void SetRenderingStarted(bool) override {}

private:
    class Metrics;

    // The union of the members' scene bounds, moved to (0, 0).
    void MeasureMembers();

    std::unique_ptr<DovizIded::GroupInfo> settings;
    std::unique_ptr<Metrics> metrics;
    QRectF itemsRect;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
