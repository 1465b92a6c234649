#pragma once

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

#include <QGraphicsItem>

#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Turns a graphics-item class into a scene item that belongs to an owner (group) item. The owner is not
// owned; the accessors a subclass does not override answer null.
template <class Kind>
class SceneGraphicsItemT : public virtual Kind, public ISceneItem, public IGraphicsItem
{
public:
    template <class... Args>
    explicit SceneGraphicsItemT(ISceneItem* owner, Args&&... args)
        : Kind(std::forward<Args>(args)...), m_owner(owner)
    {
    }

    ISceneItem* GetGroupItem() override { return m_owner; }
    const ISceneItem* GetGroupItem() const override { return m_owner; }
    IGraphicsItem* ToGraphicsItem() override { return this; }
    const IGraphicsItem* ToGraphicsItem() const override { return this; }

    QGraphicsItem* GetGraphics() override { return this; }
    const QGraphicsItem* GetGraphics() const override { return this; }
    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }

private:
    ISceneItem* m_owner;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
