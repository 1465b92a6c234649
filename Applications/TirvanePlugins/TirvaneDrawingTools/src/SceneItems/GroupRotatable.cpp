/*
 * Wraps angles and rotates a group, then lets the registered members undo the rotation for
 * themselves. Members are held as plain pointers and must outlive their use here.
 */
#include <TirvaneDrawingTools/SceneItems/GroupRotatable.h>

#include <QGraphicsItem>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

double WrappedGroupAngle(double degrees)
{
    constexpr double band = 180.00001;
    // Keeps 180 from turning into -180; 190 becomes -170.
    if (degrees > -band && degrees < band)
        return degrees;
    while (degrees < -180.0)
        degrees += 360.0;
    return std::fmod(degrees + 180.0, 360.0) - 180.0;
}

GroupRotatable::GroupRotatable(QGraphicsItem* item) : m_item(item) {}

void GroupRotatable::RotateGroup(double angle)
{
    m_item->setRotation(angle);
    // Runs after setRotation because CancelRotation may read the group's new angle.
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
