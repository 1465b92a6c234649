/*
 * Gives this kind of shape its class name, ShapeType, cloning and typed access to itself;
 * assignment is handed to ShapeInfoT.
 */
#include <EditCore/Shapes/TranscalableImageInfo.h>

namespace Zelbor {
namespace DovizIded {

const std::string TranscalableImageInfo::CLASS_ID = "TranscalableImageInfo";

TranscalableImageInfo::TranscalableImageInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

TranscalableImageInfo::~TranscalableImageInfo() = default;

ShapeInfoBase& TranscalableImageInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& TranscalableImageInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType TranscalableImageInfo::GetShapeType() const
{
    return ShapeTypeTranscalableImage;
}

ShapeInfoBase::Ptr TranscalableImageInfo::Clone() const
{
    // Copy-constructs the concrete type, so a caller holding only a base reference still gets the
    // complete record. The returned pointer owns the new object.
    return ShapeInfoBase::Ptr(new TranscalableImageInfo(*this));
}

const TranscalableImageInfo& TranscalableImageInfo::ToTranscalableImageInfo() const
{
    return *this;
}

TranscalableImageInfo& TranscalableImageInfo::ToTranscalableImageInfo()
{
    return *this;
}

}  // namespace DovizIded
}  // namespace Zelbor
