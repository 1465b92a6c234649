#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {
namespace BorderInfoDetails {

// The shapes of border, written by name ("BorderSimple", ...).
enum BorderShapeType : std::int32_t
{
    Border2D = 0,
    BorderDouble = 1,
    BorderSimple = 2,
    Corner = 3,
    Polaroid = 4,
    PostageStamp = 5,
    Rect = 6,
    RectDouble = 7,
    RectDoubleCrossed = 8,
};

// The name of a shape; empty for a value of no shape.
EDITCORE_EXPORT const std::string& GetBorderShapeName(BorderShapeType shape);
// The shape of a name; false, and shape untouched, for a name of no shape.
EDITCORE_EXPORT bool FindBorderShape(const std::string& name, BorderShapeType& shape);

// One end of a preset's range ({"core": value}), carried with the record.
struct EDITCORE_EXPORT RangeValue
{
    bool operator==(const RangeValue& other) const { return RenderingTypeBase::Near(core, other.core); }
    bool operator!=(const RangeValue& other) const { return !(*this == other); }

    double core = 0.0;
};

// What a border draws: its colours, the ends of the preset's range, the shape, the corner factor
// (radius = min(w, h) * Radius * 0.5), the thickness factor (width = ceil(min(w, h) * Width / 10)) and
// the second thickness factor of some shapes. Written under the keys of the border presets: "Color",
// "OutlineColor", "min", "max", "BorderShape", "Radius", "Width" and "WidthExtra"; colours as 0xAARRGGBB.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    Proc::Color Color{255, 255, 255, 255};
    Proc::Color OutlineColor{0, 0, 0, 255};
    RangeValue Min{0.0};
    RangeValue Max{1.0};
    BorderShapeType BorderShape = BorderSimple;
    double Radius = 0.0;
    double Width = 0.0;
    double WidthExtra = 0.0;
};

}  // namespace BorderInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
