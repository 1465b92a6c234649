#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Zelbor {
namespace DovizIded {
namespace TranscalableImageInfoDetails {

// How the photograph of a collage cell is placed: its zoom (1: the photograph just covers the cell), the
// point of the scaled photograph, in its pixels, shown at the cell's centre (not a number while the
// photograph has not been placed; written as "nan" then) and the cell it fills.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    // Both centre coordinates are numbers.
    bool IsPlaced() const { return !std::isnan(CenterX) && !std::isnan(CenterY); }

    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    double Scale = 1.0;
    double CenterX = std::numeric_limits<double>::quiet_NaN();
    double CenterY = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t CellIndex = 0;
};

}  // namespace TranscalableImageInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
