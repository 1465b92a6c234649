#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

namespace Zelbor {
namespace DovizIded {
namespace BalloonInfoDetails {

// How a speech balloon is drawn: its fill colour (the alpha is its opacity) and its size as fractions of
// the frame's width and height, NOT_SIZED in both while the balloon has no size yet. fitToText asks the
// balloon to size itself around a text of that size once.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    static constexpr double NOT_SIZED = -1.0;

    // Both relative sizes above 0.
    bool IsSized() const { return relativeWidth > 0.0 && relativeHeight > 0.0; }

    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    Proc::Color color{255, 255, 255, 255};
    double relativeWidth = NOT_SIZED;
    double relativeHeight = NOT_SIZED;
    bool fitToText = false;
};

}  // namespace BalloonInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
