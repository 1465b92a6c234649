/*
 * Compares, writes and reads the drawing settings of a border, and translates between border
 * shapes and their names. Serialize stores the shape as a name taken from Names, and Deserialize
 * looks that name up again with FindBorderShape. The numeric value of the shape is therefore not
 * part of the stored data.
 */
#include <EditCore/Shapes/BorderInfoDetails.h>

#include <EditCore/Serialization/SerializerHelper.h>

#include <array>

namespace Zelbor {
namespace DovizIded {
namespace BorderInfoDetails {

namespace {

const std::string KEY_COLOR = "Color";
const std::string KEY_OUTLINE_COLOR = "OutlineColor";
const std::string KEY_MIN = "min";
const std::string KEY_MAX = "max";
const std::string KEY_CORE = "core";
const std::string KEY_BORDER_SHAPE = "BorderShape";
const std::string KEY_RADIUS = "Radius";
const std::string KEY_WIDTH = "Width";
const std::string KEY_WIDTH_EXTRA = "WidthExtra";

// The position of a name is the numeric value of its BorderShapeType, so the order here must
// follow the enum. Value 3, for example, gives "Corner". Changing the text of a name makes data
// stored under the old one unrecognised.
const std::array<std::string, 9>& Names()
{
    static const std::array<std::string, 9> names = {
        "Border2D", "BorderDouble", "BorderSimple",      "Corner", "Polaroid", "PostageStamp",
        "Rect",     "RectDouble",   "RectDoubleCrossed",
    };
    return names;
}

void WriteRange(const SP<RudidUtil::ISerializer>& serializer, const std::string& key, const RangeValue& value)
{
    // The range gets a child node of its own, so Min and Max can both use the key "core" without
    // clashing.
    serializer->CreateChild(key)->WriteDouble(KEY_CORE, value.core);
}

void ReadRange(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key, RangeValue& value)
{
    // When the child node is absent the value stays as it was.
    if (const SP<const RudidUtil::ISerializer> node = serializer->GetChild(key))
        value.core = node->ReadDouble(KEY_CORE, value.core);
}

}  // namespace

const std::string& GetBorderShapeName(BorderShapeType shape)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    // As an unsigned index a negative value becomes very large, so the single comparison below
    // rejects values outside the table at both ends.
    const auto index = static_cast<std::size_t>(shape);
    return index < Names().size() ? Names()[index] : none;
}

bool FindBorderShape(const std::string& name, BorderShapeType& shape)
{
    // The match is exact, including upper and lower case, and shape is written only when a name is
    // found.
    for (std::size_t i = 0; i < Names().size(); ++i) {
        if (Names()[i] == name) {
            shape = static_cast<BorderShapeType>(i);
            return true;
        }
    }
    return false;
}

bool RenderingType::operator==(const RenderingType& other) const
{
    return Color == other.Color && OutlineColor == other.OutlineColor && Min == other.Min &&
           Max == other.Max && BorderShape == other.BorderShape && Near(Radius, other.Radius) &&
           Near(Width, other.Width) && Near(WidthExtra, other.WidthExtra);
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_COLOR, Color);
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_OUTLINE_COLOR, OutlineColor);
    WriteRange(serializer, KEY_MIN, Min);
    WriteRange(serializer, KEY_MAX, Max);
    serializer->WriteString(KEY_BORDER_SHAPE, GetBorderShapeName(BorderShape));
    serializer->WriteDouble(KEY_RADIUS, Radius);
    serializer->WriteDouble(KEY_WIDTH, Width);
    serializer->WriteDouble(KEY_WIDTH_EXTRA, WidthExtra);
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_COLOR, Color);
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_OUTLINE_COLOR, OutlineColor);
    ReadRange(serializer, KEY_MIN, Min);
    ReadRange(serializer, KEY_MAX, Max);
    // A name of no shape keeps the shape.
    FindBorderShape(serializer->ReadString(KEY_BORDER_SHAPE, std::string()), BorderShape);
    Radius = serializer->ReadDouble(KEY_RADIUS, Radius);
    Width = serializer->ReadDouble(KEY_WIDTH, Width);
    WidthExtra = serializer->ReadDouble(KEY_WIDTH_EXTRA, WidthExtra);
}

}  // namespace BorderInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
