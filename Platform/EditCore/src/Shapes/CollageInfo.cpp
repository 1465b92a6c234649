/*
 * Gives the collage shape its class id, its type and its conversions; assignment from a base
 * reference is left to ShapeInfoT.
 */
#include <EditCore/Shapes/CollageInfo.h>

namespace Zelbor {
namespace DovizIded {

const std::string CollageInfo::CLASS_ID = "CollageInfo";

CollageInfo::CollageInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

CollageInfo::~CollageInfo() = default;

ShapeInfoBase& CollageInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& CollageInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType CollageInfo::GetShapeType() const
{
    return ShapeTypeCollage;
}

ShapeInfoBase::Ptr CollageInfo::Clone() const
{
    return ShapeInfoBase::Ptr(new CollageInfo(*this));
}

// Both overloads return the object itself, so changes made through the non-const one land on this
// shape.
const CollageInfo& CollageInfo::ToCollageInfo() const
{
    return *this;
}

CollageInfo& CollageInfo::ToCollageInfo()
{
    return *this;
}

}  // namespace DovizIded
}  // namespace Zelbor
