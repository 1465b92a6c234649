#pragma once

// Stand-ins of the drawing tools' shape items for the scene and document tests: rectangles that carry a
// shape record, can be selected and may stick out of the canvas.

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/ISelectable.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>

#include <EditCore/Shapes/ShapeInfo.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

class ShapeStandIn : public QGraphicsRectItem, public ISceneItem, public ISelectable, public ITransBoundable
{
public:
    ShapeStandIn(const DovizIded::ShapeInfo& record, const QRectF& rect, const QColor& pad = Qt::magenta)
        : QGraphicsRectItem(rect), m_record(record), m_pad(pad)
    {
        setPen(Qt::NoPen);
        setBrush(QColor(240, 200, 0));
    }
    enum
    {
        Type = UserType + 77
    };
    int type() const override { return Type; }

    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }

    bool IsSelected() const override { return selectedForCopy; }
    const std::string& GetClassId() const override { return m_record.GetClassId(); }
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override
    {
        m_record.Serialize(serializer);
    }
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        m_record.Deserialize(serializer);
    }

    QColor GetPadColor() const override { return m_pad; }
    bool IsInside() const override { return !scene() || scene()->sceneRect().contains(sceneBoundingRect()); }
    bool HasRegion() const override { return true; }
    QRegion GetRegion() const override { return QRegion(sceneBoundingRect().toAlignedRect()); }
    QRectF GetTransBoundRect() const override { return sceneBoundingRect(); }

    const DovizIded::ShapeInfo& Record() const { return m_record; }
    bool selectedForCopy = false;

private:
    DovizIded::ShapeInfo m_record;
    QColor m_pad;
};

// The builder the drawing tools would install: one stand-in of 60 by 40 per record, centred on the
// record's position; the stand-ins made before are replaced.
inline void BuildShapeStandIns(WorkspaceScene& scene, const std::vector<DovizIded::ShapeInfo>& records)
{
    for (QGraphicsItem* item : scene.items()) {
        if (item->type() == ShapeStandIn::Type) {
            scene.removeItem(item);
            delete item;
        }
    }
    const QRectF canvas = scene.sceneRect();
    for (const DovizIded::ShapeInfo& record : records) {
        const QPointF centre(record->position.x * canvas.width(), record->position.y * canvas.height());
        auto* item = new ShapeStandIn(record, QRectF(centre - QPointF(30, 20), QSizeF(60, 40)));
        item->setZValue(1 + record->stackOrder);
        scene.addItem(item);
    }
}

inline int CountStandIns(const QGraphicsScene& scene)
{
    int count = 0;
    for (QGraphicsItem* item : scene.items())
        count += item->type() == ShapeStandIn::Type;
    return count;
}

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
