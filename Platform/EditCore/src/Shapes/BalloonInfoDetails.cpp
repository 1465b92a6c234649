/*
 * Compares, writes and reads the drawing settings of a balloon. Serialize and Deserialize share
 * the key constants, so a new field needs a key, a line in both methods and a term in the
 * comparison.
 */
#include <EditCore/Shapes/BalloonInfoDetails.h>

#include <EditCore/Serialization/SerializerHelper.h>

namespace Zelbor {
namespace DovizIded {
namespace BalloonInfoDetails {

namespace {

const std::string KEY_COLOR = "Color";
const std::string KEY_RELATIVE_WIDTH = "RelativeWidth";
const std::string KEY_RELATIVE_HEIGHT = "RelativeHeight";
const std::string KEY_FIT_TO_TEXT = "FitToText";

}  // namespace

bool RenderingType::operator==(const RenderingType& other) const
{
    // The relative sizes go through Near instead of ==, while colour and flag must match exactly.
    return color == other.color && Near(relativeWidth, other.relativeWidth) &&
           Near(relativeHeight, other.relativeHeight) && fitToText == other.fitToText;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_COLOR, color);
    serializer->WriteDouble(KEY_RELATIVE_WIDTH, relativeWidth);
    serializer->WriteDouble(KEY_RELATIVE_HEIGHT, relativeHeight);
    serializer->WriteBool(KEY_FIT_TO_TEXT, fitToText);
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_COLOR, color);
    // The current value is handed over as the fallback, so what the object holds before the call
    // matters.
    relativeWidth = serializer->ReadDouble(KEY_RELATIVE_WIDTH, relativeWidth);
    relativeHeight = serializer->ReadDouble(KEY_RELATIVE_HEIGHT, relativeHeight);
    fitToText = serializer->ReadBool(KEY_FIT_TO_TEXT, fitToText);
}

}  // namespace BalloonInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
