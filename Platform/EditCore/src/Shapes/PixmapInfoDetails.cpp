/*
 * Compares, writes and reads the drawing settings of a pixmap: outline, corner rounding, shadow
 * and opacity. The object is a flat set of fields with one key per field, shared by Serialize and
 * Deserialize. Opacity is the one value that is brought into range while reading.
 */
#include <EditCore/Shapes/PixmapInfoDetails.h>

#include <EditCore/Serialization/SerializerHelper.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {
namespace PixmapInfoDetails {

namespace {

using Helper = CoreUtil::SerializerHelper;

// The outline and shadow colours share one node, so their keys carry a prefix to keep them apart.
const std::string KEY_OUTLINE_COLOR = "OutlineColor";
const std::string KEY_OUTLINE_THICKNESS = "OutlineThickness";
const std::string KEY_IS_RECTANGULAR = "IsRectangular";
const std::string KEY_ROUNDING_RADIUS = "RoundingRadius";
const std::string KEY_SHADOW_ENABLED = "ShadowEnabled";
const std::string KEY_SHADOW_COLOR = "ShadowColor";
const std::string KEY_SHADOW_BLUR = "ShadowBlur";
const std::string KEY_SHADOW_OFFSET_X = "ShadowOffsetX";
const std::string KEY_SHADOW_OFFSET_Y = "ShadowOffsetY";
const std::string KEY_OPACITY = "Opacity";

}  // namespace

bool RenderingType::operator==(const RenderingType& other) const
{
    // Thickness, radius and blur go through Near; the remaining fields must match exactly. The
    // shadow fields count even when the shadow is off, so two settings that differ only in an
    // unused shadow colour are unequal.
    return outlineColor == other.outlineColor && Near(outlineThickness, other.outlineThickness) &&
           isRectangular == other.isRectangular && Near(roundingRadius, other.roundingRadius) &&
           shadowEnabled == other.shadowEnabled && shadowColor == other.shadowColor &&
           Near(shadowBlur, other.shadowBlur) && shadowOffsetX == other.shadowOffsetX &&
           shadowOffsetY == other.shadowOffsetY && opacity == other.opacity;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    Helper::WriteColor(serializer, KEY_OUTLINE_COLOR, outlineColor);
    serializer->WriteDouble(KEY_OUTLINE_THICKNESS, outlineThickness);
    serializer->WriteBool(KEY_IS_RECTANGULAR, isRectangular);
    serializer->WriteDouble(KEY_ROUNDING_RADIUS, roundingRadius);
    serializer->WriteBool(KEY_SHADOW_ENABLED, shadowEnabled);
    // The shadow settings are written whether or not the shadow is enabled, so switching it off
    // does not lose them.
    Helper::WriteColor(serializer, KEY_SHADOW_COLOR, shadowColor);
    serializer->WriteDouble(KEY_SHADOW_BLUR, shadowBlur);
    serializer->WriteInt(KEY_SHADOW_OFFSET_X, shadowOffsetX);
    serializer->WriteInt(KEY_SHADOW_OFFSET_Y, shadowOffsetY);
    serializer->WriteInt(KEY_OPACITY, opacity);
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    Helper::ReadColor(serializer, KEY_OUTLINE_COLOR, outlineColor);
    outlineThickness = serializer->ReadDouble(KEY_OUTLINE_THICKNESS, outlineThickness);
    isRectangular = serializer->ReadBool(KEY_IS_RECTANGULAR, isRectangular);
    roundingRadius = serializer->ReadDouble(KEY_ROUNDING_RADIUS, roundingRadius);
    shadowEnabled = serializer->ReadBool(KEY_SHADOW_ENABLED, shadowEnabled);
    Helper::ReadColor(serializer, KEY_SHADOW_COLOR, shadowColor);
    shadowBlur = serializer->ReadDouble(KEY_SHADOW_BLUR, shadowBlur);
    shadowOffsetX = serializer->ReadInt(KEY_SHADOW_OFFSET_X, shadowOffsetX);
    shadowOffsetY = serializer->ReadInt(KEY_SHADOW_OFFSET_Y, shadowOffsetY);
    // Clamping must come before the cast to eight bits: 300 becomes 255 and -5 becomes 0, while a
    // bare cast would wrap 300 to 44.
    opacity = static_cast<std::uint8_t>(std::clamp(serializer->ReadInt(KEY_OPACITY, opacity), 0, 255));
}

}  // namespace PixmapInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
