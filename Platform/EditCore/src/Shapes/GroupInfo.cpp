/*
 * Implements a shape that holds other shapes and passes turning, resizing, cropping and shifting
 * on to them after applying the same change to itself. A child that is itself a group passes the
 * call further down.
 */
#include <EditCore/Shapes/GroupInfo.h>

namespace Zelbor {
namespace DovizIded {

const std::string GroupInfo::CLASS_ID = "GroupInfo";

GroupInfo::GroupInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

GroupInfo::~GroupInfo() = default;

ShapeInfoBase& GroupInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& GroupInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType GroupInfo::GetShapeType() const
{
    return ShapeTypeGroup;
}

ShapeInfoBase::Ptr GroupInfo::Clone() const
{
    // Copying the rendering settings clones the children, so the new group does not reuse this
    // group's list.
    return ShapeInfoBase::Ptr(new GroupInfo(*this));
}

const GroupInfo& GroupInfo::ToGroupInfo() const
{
    return *this;
}

GroupInfo& GroupInfo::ToGroupInfo()
{
    return *this;
}

void GroupInfo::Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose)
{
    ShapeInfoBase::Transpose(frame, transpose);
    for (ShapeInfo& child : m_rendering.children)
        child->Transpose(frame, transpose);
}

void GroupInfo::Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to)
{
    ShapeInfoBase::Resize(from, to);
    for (ShapeInfo& child : m_rendering.children)
        child->Resize(from, to);
}

void GroupInfo::Crop(const Conf::FrameInfo& frame, const ROI& roi)
{
    ShapeInfoBase::Crop(frame, roi);
    for (ShapeInfo& child : m_rendering.children)
        child->Crop(frame, roi);
}

void GroupInfo::Shift(const Proc::Geometry::Point<double>& offset)
{
    ShapeInfoBase::Shift(offset);
    for (ShapeInfo& child : m_rendering.children)
        child->Shift(offset);
}

// Moving goes through Shift so that the children travel by the same offset and keep their places
// in the group. From (10, 20) to (15, 18) the offset is (5, -2).
void GroupInfo::MoveTo(const Proc::Geometry::Point<double>& point)
{
    Shift(point - position.GetPoint());
}

}  // namespace DovizIded
}  // namespace Zelbor
