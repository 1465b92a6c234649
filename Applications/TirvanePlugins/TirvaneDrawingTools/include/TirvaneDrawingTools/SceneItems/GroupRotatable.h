#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

#include <vector>

class QGraphicsItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Turns a group item, then lets the members that must stay upright undo the turn, in registration order.
class TIRVANEDRAWINGTOOLS_EXPORT GroupRotatable
{
public:
    explicit GroupRotatable(QGraphicsItem* item);

    void RotateGroup(double angle);
    void AddNonRotatible(INonRotatable* member);

private:
    QGraphicsItem* m_item;
    std::vector<INonRotatable*> m_members;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
