#include <TirvaneDrawingTools/SceneItems/GroupRotatable.h>

#include <QGraphicsItem>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

GroupRotatable::GroupRotatable(QGraphicsItem* item) : m_item(item) {}

void GroupRotatable::RotateGroup(double angle)
{
    m_item->setRotation(angle);
    for (INonRotatable* member : m_members)
        member->CancelRotation();
}

void GroupRotatable::AddNonRotatible(INonRotatable* member)
{
    m_members.push_back(member);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
