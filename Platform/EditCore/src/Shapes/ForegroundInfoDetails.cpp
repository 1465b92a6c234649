/*
 * Compares, writes and reads the drawing settings of a foreground shape: three whole numbers and a
 * flag, under keys that Serialize and Deserialize share.
 */
#include <EditCore/Shapes/ForegroundInfoDetails.h>

namespace Zelbor {
namespace DovizIded {
namespace ForegroundInfoDetails {

namespace {

const std::string KEY_EDGE_BLUR = "EdgeBlur";
const std::string KEY_EDGE_SHIFT = "EdgeShift";
const std::string KEY_ADAPTATION = "Adaptation";
const std::string KEY_RENDER_BY_DRAWER = "RenderByDrawer";

}  // namespace

bool RenderingType::operator==(const RenderingType& other) const
{
    // These fields are compared exactly, with no use of Near, so a difference of 1 makes two
    // settings unequal.
    return edgeBlur == other.edgeBlur && edgeShift == other.edgeShift && adaptation == other.adaptation &&
           renderByDrawer == other.renderByDrawer;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteInt(KEY_EDGE_BLUR, edgeBlur);
    serializer->WriteInt(KEY_EDGE_SHIFT, edgeShift);
    serializer->WriteInt(KEY_ADAPTATION, adaptation);
    serializer->WriteBool(KEY_RENDER_BY_DRAWER, renderByDrawer);
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Passing the current value as the fallback lets reading start from the settings the object
    // already has.
    edgeBlur = serializer->ReadInt(KEY_EDGE_BLUR, edgeBlur);
    edgeShift = serializer->ReadInt(KEY_EDGE_SHIFT, edgeShift);
    adaptation = serializer->ReadInt(KEY_ADAPTATION, adaptation);
    renderByDrawer = serializer->ReadBool(KEY_RENDER_BY_DRAWER, renderByDrawer);
}

}  // namespace ForegroundInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
