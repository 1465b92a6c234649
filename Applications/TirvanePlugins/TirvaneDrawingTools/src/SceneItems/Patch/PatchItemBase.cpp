/*
 * Ties a graphics item's stay in a scene to this object's lifetime.
 */
#include <TirvaneDrawingTools/SceneItems/Patch/PatchItemBase.h>

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

PatchItemBase::PatchItemBase(QGraphicsScene& scene, QGraphicsItem* item) : m_scene(scene), m_item(item) {}

PatchItemBase::~PatchItemBase()
{
    // removeItem returns ownership from the scene, so that m_item alone deletes the item.
    if (m_item && m_item->scene() == &m_scene)
        m_scene.removeItem(m_item.get());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
