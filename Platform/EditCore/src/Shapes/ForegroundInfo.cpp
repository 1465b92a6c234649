/*
 * Gives the foreground shape its class id, its type and its conversions; assignment from a base
 * reference is left to ShapeInfoT.
 */
#include <EditCore/Shapes/ForegroundInfo.h>

namespace Zelbor {
namespace DovizIded {

const std::string ForegroundInfo::CLASS_ID = "ForegroundInfo";

ForegroundInfo::ForegroundInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

ForegroundInfo::~ForegroundInfo() = default;

ShapeInfoBase& ForegroundInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

// The returned reference points to a static string, so it does not depend on the lifetime of the
// shape.
const std::string& ForegroundInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType ForegroundInfo::GetShapeType() const
{
    return ShapeTypeForeground;
}

ShapeInfoBase::Ptr ForegroundInfo::Clone() const
{
    return ShapeInfoBase::Ptr(new ForegroundInfo(*this));
}

const ForegroundInfo& ForegroundInfo::ToForegroundInfo() const
{
    return *this;
}

ForegroundInfo& ForegroundInfo::ToForegroundInfo()
{
    return *this;
}

}  // namespace DovizIded
}  // namespace Zelbor
