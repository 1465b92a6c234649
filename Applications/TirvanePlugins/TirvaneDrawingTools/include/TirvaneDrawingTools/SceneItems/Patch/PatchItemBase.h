#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <memory>

class QGraphicsItem;
class QGraphicsScene;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// One owned item on a scene; it leaves the scene with the object.
class TIRVANEDRAWINGTOOLS_EXPORT PatchItemBase
{
public:
    PatchItemBase(QGraphicsScene& scene, QGraphicsItem* item);
    virtual ~PatchItemBase();

    PatchItemBase(const PatchItemBase&) = delete;
    PatchItemBase& operator=(const PatchItemBase&) = delete;

    QGraphicsItem* GetItem() const { return m_item.get(); }

protected:
    QGraphicsScene& m_scene;
    std::unique_ptr<QGraphicsItem> m_item;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
