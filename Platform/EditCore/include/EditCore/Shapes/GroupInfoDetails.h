#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace GroupInfoDetails {

// The members of a group: records whose id is unique within the group and whose position places the
// member's centre in the frame. The group owns its members: copying the settings copies the member
// records too.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    RenderingType() = default;
    RenderingType(const RenderingType& other);
    RenderingType& operator=(const RenderingType& other);
    ~RenderingType() override;

    // The same number of members, equal one by one.
    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    // The members as a collection "Children", each element holding its record under "Shape", named by
    // the record's class id.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    std::vector<ShapeInfo> children;
};

}  // namespace GroupInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
