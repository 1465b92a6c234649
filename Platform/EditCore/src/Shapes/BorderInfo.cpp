/*
 * Gives the border shape its class id, its type and its conversions; assignment from a base
 * reference is left to ShapeInfoT.
 */
#include <EditCore/Shapes/BorderInfo.h>

namespace Zelbor {
namespace DovizIded {

const std::string BorderInfo::CLASS_ID = "BorderInfo";

BorderInfo::BorderInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

BorderInfo::~BorderInfo() = default;

ShapeInfoBase& BorderInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& BorderInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType BorderInfo::GetShapeType() const
{
    return ShapeTypeBorder;
}

ShapeInfoBase::Ptr BorderInfo::Clone() const
{
    // The copy constructor does the copying, so the clone has the real class even when called
    // through the base.
    return ShapeInfoBase::Ptr(new BorderInfo(*this));
}

const BorderInfo& BorderInfo::ToBorderInfo() const
{
    return *this;
}

BorderInfo& BorderInfo::ToBorderInfo()
{
    return *this;
}

}  // namespace DovizIded
}  // namespace Zelbor
