/*
 * Saves, loads and compares the foreground brush used in background removal. It joins the common
 * painter part with the shared smoothing level, and both go to one serializer node.
 */
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelBrushForegroundRemoveBackground,
                            "SettingsPainterSelBrushForegroundRemoveBackground")

SettingsPainterSelBrushForegroundRemoveBackground::SettingsPainterSelBrushForegroundRemoveBackground() =
    default;

SettingsPainterSelBrushForegroundRemoveBackground::~SettingsPainterSelBrushForegroundRemoveBackground() =
    default;

// Nothing in the written fields marks this as the foreground brush; the factory tells the variants
// apart by class id, taken from the node name when reading.
void SettingsPainterSelBrushForegroundRemoveBackground::Serialize(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeSmoothing(serializer);
}

void SettingsPainterSelBrushForegroundRemoveBackground::Deserialize(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    // A missing smoothing level keeps its present value.
    DeserializeSmoothing(serializer);
}

bool SettingsPainterSelBrushForegroundRemoveBackground::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsSmoothing(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
