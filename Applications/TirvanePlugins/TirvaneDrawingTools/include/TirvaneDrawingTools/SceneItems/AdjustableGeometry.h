#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

#include <QPointF>

class QGraphicsItemGroup;
class QGraphicsView;
class QGraphicsWidget;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Stretches a proxy widget over its group: at the stored position, the group's bounding size times the
// view's zoom.
class TIRVANEDRAWINGTOOLS_EXPORT AdjustableGeometry : public virtual IAdjustableGeometry
{
public:
    AdjustableGeometry(const QGraphicsItemGroup& group, QGraphicsWidget& widget, QGraphicsView& view);

    void AdjustGeometryToGroup() const override;
    void SetPos(const QPointF& position) override;

private:
    const QGraphicsItemGroup& m_group;
    QGraphicsWidget& m_widget;
    QGraphicsView& m_view;
    QPointF m_position;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
