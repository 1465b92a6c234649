#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {
namespace PixmapInfoDetails {

// How a pasted image is drawn: its outline, rounded corners, drop shadow and opacity.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    // The directions of the shadow on one axis.
    enum ShadowOffset : int
    {
        ShadowNone = 0,
        // Right or down.
        ShadowPositive = 1,
        // Left or up.
        ShadowNegative = 2,
    };

    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    Proc::Color outlineColor{0, 0, 0, 255};
    // 0 (within 1e-5): no outline.
    double outlineThickness = 0.0;
    // The picture has no transparent parts (only such a picture gets rounded corners).
    bool isRectangular = true;
    // The corner radius as a fraction of half the picture's shorter side; 0 (within 1e-5): square.
    double roundingRadius = 0.0;
    bool shadowEnabled = false;
    Proc::Color shadowColor{0, 0, 0, 255};
    // A factor of the shadow's offset.
    double shadowBlur = 0.25;
    int shadowOffsetX = ShadowPositive;
    int shadowOffsetY = ShadowPositive;
    std::uint8_t opacity = 255;
};

}  // namespace PixmapInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
