/*
 * Compares, writes and reads the scale, centre and cell index of an image's rendering. Values that
 * are absent on reading keep what the object already had.
 */
#include <EditCore/Shapes/TranscalableImageInfoDetails.h>

#include "Shapes/ShapeValues.h"

namespace Zelbor {
namespace DovizIded {
namespace TranscalableImageInfoDetails {

namespace {

const std::string KEY_SCALE = "Scale";
const std::string KEY_CENTER_X = "CenterX";
const std::string KEY_CENTER_Y = "CenterY";
const std::string KEY_CELL_INDEX = "CellIndex";

}  // namespace

bool RenderingType::operator==(const RenderingType& other) const
{
    return Near(Scale, other.Scale) && Near(CenterX, other.CenterX) && Near(CenterY, other.CenterY) &&
           CellIndex == other.CellIndex;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteDouble(KEY_SCALE, Scale);
    // The centre may be not a number, which WriteReal stores as the text "nan"; it must be read
    // with ReadReal, which turns that text back. Scale is written as a plain double.
    ShapeValues::WriteReal(serializer, KEY_CENTER_X, CenterX);
    ShapeValues::WriteReal(serializer, KEY_CENTER_Y, CenterY);
    serializer->WriteInt64(KEY_CELL_INDEX, CellIndex);
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    Scale = serializer->ReadDouble(KEY_SCALE, Scale);
    CenterX = ShapeValues::ReadReal(serializer, KEY_CENTER_X, CenterX);
    CenterY = ShapeValues::ReadReal(serializer, KEY_CENTER_Y, CenterY);
    // Read as 64 bits so that the range can be checked before narrowing: 4294967295 is taken,
    // while -1 or 4294967296 leaves the present index, where a bare cast would wrap them to
    // 4294967295 and 0.
    const std::int64_t cellIndex = serializer->ReadInt64(KEY_CELL_INDEX, CellIndex);
    if (cellIndex >= 0 && cellIndex <= std::numeric_limits<std::uint32_t>::max())
        CellIndex = static_cast<std::uint32_t>(cellIndex);
}

}  // namespace TranscalableImageInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
