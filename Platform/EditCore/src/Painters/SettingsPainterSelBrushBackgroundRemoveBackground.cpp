/*
 * Saves, loads and compares the background brush used in background removal. Its state is the
 * common painter part plus a smoothing level, which SettingsPainterSelCommonRemoveBackground
 * stores for this whole group of painters.
 */
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

// The class id is the main difference from the foreground and refine brushes, whose methods handle
// the same parts.
ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelBrushBackgroundRemoveBackground,
                            "SettingsPainterSelBrushBackgroundRemoveBackground")

SettingsPainterSelBrushBackgroundRemoveBackground::SettingsPainterSelBrushBackgroundRemoveBackground() =
    default;

SettingsPainterSelBrushBackgroundRemoveBackground::~SettingsPainterSelBrushBackgroundRemoveBackground() =
    default;

void SettingsPainterSelBrushBackgroundRemoveBackground::Serialize(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    // Writes the smoothing level into the same node as the painter part.
    SerializeSmoothing(serializer);
}

void SettingsPainterSelBrushBackgroundRemoveBackground::Deserialize(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSmoothing(serializer);
}

bool SettingsPainterSelBrushBackgroundRemoveBackground::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsSmoothing(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
