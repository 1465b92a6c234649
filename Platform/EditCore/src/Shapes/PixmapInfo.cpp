/*
 * Gives the pixmap shape its class id, its type and its conversions; assignment from a base
 * reference is left to ShapeInfoT.
 */
#include <EditCore/Shapes/PixmapInfo.h>

namespace Zelbor {
namespace DovizIded {

const std::string PixmapInfo::CLASS_ID = "PixmapInfo";

PixmapInfo::PixmapInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

PixmapInfo::~PixmapInfo() = default;

ShapeInfoBase& PixmapInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& PixmapInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType PixmapInfo::GetShapeType() const
{
    return ShapeTypePixmap;
}

ShapeInfoBase::Ptr PixmapInfo::Clone() const
{
    // Built with the copy constructor, so the clone is a full PixmapInfo even when the caller
    // holds a base reference.
    return ShapeInfoBase::Ptr(new PixmapInfo(*this));
}

const PixmapInfo& PixmapInfo::ToPixmapInfo() const
{
    return *this;
}

PixmapInfo& PixmapInfo::ToPixmapInfo()
{
    return *this;
}

}  // namespace DovizIded
}  // namespace Zelbor
