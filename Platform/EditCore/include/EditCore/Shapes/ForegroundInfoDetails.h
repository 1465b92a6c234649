#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <FormatInfo/Serialization/ISerializer.h>

namespace Zelbor {
namespace DovizIded {
namespace ForegroundInfoDetails {

// How the cut-out object is rendered: the edge values of the removal, in the order of the integers of
// the background-removal settings (the panel's "Blur edges:", "Shift edges:" and "Adapt to background:"),
// and whether the drawer renders the object itself when the record is stored. A record stored together
// with a frame already rendered for it has renderByDrawer false. A non-zero adaptation makes the
// object's rendering depend on its position.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    int edgeBlur = 0;
    int edgeShift = 0;
    int adaptation = 0;
    bool renderByDrawer = true;
};

}  // namespace ForegroundInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
