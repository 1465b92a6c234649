#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

#include <vector>

class QGraphicsItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A group's angle in degrees kept in the half turns: an angle outside (-180.00001, 180.00001) is wrapped
// into [-180, 180); one inside is left as it is (180 stays 180).
TIRVANEDRAWINGTOOLS_EXPORT double WrappedGroupAngle(double degrees);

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
